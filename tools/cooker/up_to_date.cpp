#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "tools/cooker/cook_context.h"
#include "tools/cooker/stage_code.h"

namespace cooker {

namespace {

// When the running stage's code last changed: what is older is made again.
std::filesystem::file_time_type& stage_code_time() {
  static std::filesystem::file_time_type time = std::filesystem::file_time_type::min();
  return time;
}

}  // namespace

void begin_stage(const CookContext& ctx, std::string_view name, std::string_view code) {
  const std::filesystem::path record = work_folder(ctx) / "code" / name;
  std::string recorded;
  if (std::ifstream in{record}) {
    std::stringstream text;
    text << in.rdbuf();
    recorded = text.str();
  }
  std::error_code ec;
  if (recorded != code) {
    std::filesystem::create_directories(record.parent_path(), ec);
    std::ofstream(record, std::ios::trunc) << code;
  }
  const auto t = std::filesystem::last_write_time(record, ec);
  // Without a record to go by, nothing counts as fresh.
  stage_code_time() = ec ? std::filesystem::file_time_type::max() : t;
}

void end_stage() { stage_code_time() = std::filesystem::file_time_type::min(); }

bool up_to_date(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs) {
  std::error_code ec;
  const auto made = std::filesystem::last_write_time(output, ec);
  if (ec) return false;
  if (stage_code_time() > made) return false;
  for (const auto& input : inputs) {
    const auto t = std::filesystem::last_write_time(input, ec);
    if (ec || t > made) return false;  // a missing input cannot be checked: redo
  }
  return true;
}

}  // namespace cooker
