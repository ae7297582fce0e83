#include "engine/sdl/asset_file.h"

#include "engine/core/asset.h"

namespace engine {

std::string asset_file_path(std::string_view file) {
  const std::string& root = AssetStore::instance().root();
  if (root.empty() || (!file.empty() && file.front() == '/')) return std::string(file);
  std::string path = root;
  if (path.back() != '/') path += '/';
  path += file;
  return path;
}

SDL_RWops* open_asset_file(std::string_view file) {
  return SDL_RWFromFile(asset_file_path(file).c_str(), "rb");
}

}  // namespace engine
