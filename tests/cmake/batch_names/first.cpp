/*
 * Returns 3 from a constant the unnamed namespace keeps to this file.
 */
namespace {
constexpr int kLimit = 3;
}  // namespace

int first_limit() { return kLimit; }
