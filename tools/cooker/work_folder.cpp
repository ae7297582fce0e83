/*
 * Keeps working files beside the output folder unless a work folder is set, and moves those still
 * inside the output over to it. File errors go into an error code nobody reads, so they do not
 * stop the cook.
 */
#include <system_error>

#include "tools/cooker/cook_context.h"

namespace cooker {

std::filesystem::path work_folder(const CookContext& ctx) {
  if (!ctx.work_dir.empty()) return ctx.work_dir;
  std::filesystem::path out = ctx.out_dir.lexically_normal();
  if (out.filename().empty()) out = out.parent_path();  // "build/content/"
  return out.parent_path() / (out.filename().string() + "-work");
}

void move_old_work_files(const CookContext& ctx) {
  const std::filesystem::path work = work_folder(ctx);
  for (const char* name : {"stamps", "layout", "voice/.recorded"}) {
    const std::filesystem::path old = ctx.out_dir / name, now = work / name;
    std::error_code ec;
    if (!std::filesystem::exists(old, ec)) continue;
    // An entry already in the work folder wins; the old one is just deleted.
    if (!std::filesystem::exists(now, ec)) {
      std::filesystem::create_directories(now.parent_path(), ec);
      std::filesystem::rename(old, now, ec);
    }
    std::filesystem::remove_all(old, ec);
  }
}

}  // namespace cooker
