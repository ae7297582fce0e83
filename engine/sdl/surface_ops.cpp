/*
 * Makes, converts, resizes and combines 32-bit pixel surfaces. The resizing draws into a fresh
 * surface from make_argb_surface(), and blend_over() changes its destination in place. Both pixel
 * arguments of blend_over() must already be ARGB8888, since it reads alpha straight from the top
 * byte; to_argb() brings other formats there.
 */
#include "engine/sdl/surface_ops.h"

#include <algorithm>
#include <cstdint>

namespace engine {

SurfacePtr make_argb_surface(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (s) SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

// Takes ownership of the input; null comes back for null or when the conversion fails.
SurfacePtr to_argb(SurfacePtr surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

SurfacePtr scale_surface(SDL_Surface* argb, int width, int height) {
  SurfacePtr out = make_argb_surface(width, height);
  if (!out || !argb) return nullptr;
  if (SDL_SoftStretchLinear(argb, nullptr, out.get(), nullptr) != 0) {
    // Blending off makes the fallback copy alpha as it is. The setting stays on the caller's
    // surface.
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(argb, nullptr, out.get(), nullptr);
  }
  return out;
}

void blend_over(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  if (!dst || !src) return;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  // Clips to the destination, so x and y may be negative or reach past its edges.
  const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
  if (x0 >= x1 || y0 >= y1) return;
  SDL_LockSurface(dst);
  SDL_LockSurface(src);
  for (int row = y0; row < y1; ++row) {
    auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) + row * dst->pitch);
    auto* s =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) + (row - y) * src->pitch);
    for (int col = x0; col < x1; ++col) {
      std::uint32_t sp = s[col - x];
      std::uint32_t sa = sp >> 24;
      if (sa == 0) continue;
      std::uint32_t dp = d[col];
      std::uint32_t da = dp >> 24;
      if (sa == 255 || da == 0) {
        d[col] = sp;
        continue;
      }
      // Straight alpha: out_a = sa + da (1 - sa); out_c = (sc sa + dc da (1 - sa)) / out_a.
      std::uint32_t keep = da * (255 - sa);  // scaled by 255
      // Half-opaque white (sa 128) over opaque black: keep = 255 * 127 = 32385, out_a255 = 65025,
      // so alpha is 255 and each colour 128. It cannot be zero here, as sa is at least 1.
      std::uint32_t out_a255 = sa * 255 + keep;
      std::uint32_t result = (out_a255 / 255) << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
        std::uint32_t c = (sc * sa * 255 + dc * keep) / out_a255;
        result |= std::min<std::uint32_t>(c, 255) << shift;
      }
      d[col] = result;
    }
  }
  SDL_UnlockSurface(src);
  SDL_UnlockSurface(dst);
}

}  // namespace engine
