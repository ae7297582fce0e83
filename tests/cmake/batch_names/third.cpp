/*
 * Returns 5 through a function, the constant itself staying file-local.
 */
namespace {
constexpr int kMost = 5;
}  // namespace

int third_most() { return kMost; }
