#include <system_error>

#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

// The cooker's own file time: a rebuilt cooker redoes everything it makes.
std::filesystem::file_time_type cooker_time() {
  static const std::filesystem::file_time_type time = [] {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::file_time_type::min();
    const auto t = std::filesystem::last_write_time(self, ec);
    return ec ? std::filesystem::file_time_type::min() : t;
  }();
  return time;
}

}  // namespace

bool up_to_date(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs) {
  std::error_code ec;
  const auto made = std::filesystem::last_write_time(output, ec);
  if (ec) return false;
  if (cooker_time() > made) return false;
  for (const auto& input : inputs) {
    const auto t = std::filesystem::last_write_time(input, ec);
    if (ec || t > made) return false;  // a missing input cannot be checked: redo
  }
  return true;
}

}  // namespace cooker
