#include "engine/platform/asset_files.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace {

std::optional<std::string> read_plain_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

AssetFileReader& reader() {
  static AssetFileReader r = read_plain_file;
  return r;
}

}  // namespace

void set_asset_file_reader(AssetFileReader r) { reader() = r ? std::move(r) : AssetFileReader(read_plain_file); }

std::optional<std::string> read_asset_file(const std::string& path) { return reader()(path); }

}  // namespace engine
