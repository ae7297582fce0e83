/*
 * Loads a whole file into a string through SDL_RWops, 16384 bytes at a time, and registers that
 * loader with the engine; a file that cannot be opened gives nullopt, an empty one an empty
 * string.
 */
#include "engine/sdl/sdl_asset_reader.h"

#include <SDL.h>

#include "engine/platform/asset_files.h"

namespace engine {

namespace {

std::optional<std::string> read_with_sdl(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string text;
  char buffer[16384];
  for (;;) {
    size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
    if (n == 0) break;
    text.append(buffer, n);
  }
  SDL_RWclose(rw);
  return text;
}

}  // namespace

void install_sdl_asset_reader() { set_asset_file_reader(read_with_sdl); }

}  // namespace engine
