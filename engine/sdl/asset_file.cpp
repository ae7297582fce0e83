/*
 * Finds a file for reading: a relative name is joined to the asset store's root, then bytes held
 * in memory win over SDL's file access.
 */
#include "engine/sdl/asset_file.h"

#include "engine/core/asset.h"
#include "engine/platform/memory_files.h"

namespace engine {

std::string asset_file_path(std::string_view file) {
  const std::string& root = AssetStore::instance().root();
  if (root.empty() || (!file.empty() && file.front() == '/')) return std::string(file);
  std::string path = root;
  if (path.back() != '/') path += '/';
  path += file;
  return path;
}

SDL_RWops* open_asset_file(std::string_view file) { return open_read_only(asset_file_path(file)); }

SDL_RWops* open_read_only(const std::string& path) {
  if (std::optional<std::string_view> held = find_memory_file(path)) {
    // SDL does not copy these bytes, so they must outlive the returned SDL_RWops.
    return SDL_RWFromConstMem(held->data(), static_cast<int>(held->size()));
  }
  return SDL_RWFromFile(path.c_str(), "rb");
}

}  // namespace engine
