/*
 * Returns 4; internal linkage lets its kLimit coexist with another file's.
 */
namespace {
constexpr int kLimit = 4;
}  // namespace

int second_limit() { return kLimit; }
