#include "engine/platform/asset_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/memory_files.h"

namespace engine {

namespace {

std::optional<std::string> read_plain_file(const std::string& path) {
  // Content names the file: a folder, a device or a name cut short by a NUL
  // is simply not there, never a reason to stop the game.
  std::error_code ec;
  if (path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

AssetFileReader& reader() {
  static AssetFileReader r = read_plain_file;
  return r;
}

}  // namespace

void set_asset_file_reader(AssetFileReader r) { reader() = r ? std::move(r) : AssetFileReader(read_plain_file); }

std::optional<std::string> read_asset_file(const std::string& path) {
  if (std::optional<std::string_view> held = find_memory_file(path)) return std::string(*held);
  return reader()(path);
}

bool asset_file_exists(const std::string& path) {
  std::error_code ec;
  return find_memory_file(path) || std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
