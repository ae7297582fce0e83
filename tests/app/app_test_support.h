#pragma once
// Shared bits of the app tests: a temp folder, PNG reading, colour checks.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "engine/sdl/sdl_handles.h"
#include "tests/support/temp_folder.h"

namespace app::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool near(Rgb o, int tolerance = 12) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};

inline Rgb rgb_of(float r, float g, float b) {
  return {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f), static_cast<int>(b * 255 + 0.5f)};
}

// A PNG read back as RGBA32; null when the file is missing or not an image.
inline engine::SurfacePtr load_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  if (!in.read(sig, 8) || std::string(sig, 8) != std::string("\x89PNG\r\n\x1a\n", 8)) return nullptr;
  engine::SurfacePtr raw(IMG_Load(path.c_str()));
  if (!raw) return nullptr;
  return engine::SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// (x, y) from the top-left row.
inline Rgb pixel(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
  Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  return {r, g, b};
}

inline std::size_t distinct_colours(SDL_Surface* s) {
  std::set<int> seen;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Rgb p = pixel(s, x, y);
      seen.insert((p.r << 16) | (p.g << 8) | p.b);
    }
  return seen.size();
}

}  // namespace app::testing
