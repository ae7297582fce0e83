#include "tools/cooker/visual/cook_files.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace cooker {

std::string sprite_file(const std::string& id) { return "sprites/" + id + ".png"; }

CookedAsset sprite_entry(const std::string& id, int width, int height) {
  return sprite_entry(id, sprite_file(id), width, height);
}

CookedAsset sprite_entry(const std::string& id, const std::string& file, int width, int height) {
  CookedAsset a;
  a.id = id;
  a.kind = "sprite";
  a.file = file;
  a.width = width;
  a.height = height;
  return a;
}

void write_file(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw CookError{file.string(), 0, "cannot write the file"};
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) throw CookError{file.string(), 0, "cannot write the file: " + ec.message()};
}

void write_if_changed(const std::filesystem::path& file, const std::string& text) {
  {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == text) return;
    }
  }
  write_file(file, text);
}

bool all_up_to_date(const CookContext& ctx, const std::vector<std::filesystem::path>& outputs,
                    const std::vector<std::filesystem::path>& inputs) {
  if (ctx.force) return false;
  for (const auto& out : outputs)
    if (!up_to_date(out, inputs)) return false;
  return true;
}

void save_sprite(const Image& image, const std::filesystem::path& file, const std::string& source) {
  std::string error;
  if (!save_png(image, file, error)) throw CookError{source, 0, error};
}

}  // namespace cooker
