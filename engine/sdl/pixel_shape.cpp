/*
 * Measures which part of a picture is visible and whether it is opaque, and uses that to draw
 * less. mark_shape() stores the result on the surface itself, as blend mode and clip rectangle,
 * and marked_shape() reads it back later. Textures carry a pointer to a shape instead, and
 * crop_copy() trims a copy to the visible part.
 */
#include "engine/sdl/pixel_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelShape read_shape(SDL_Surface* pixels) {
  PixelShape shape;
  if (!pixels) return shape;
  // Pixels that cannot be examined count as wholly visible and not opaque, so nothing is cropped
  // by mistake.
  shape.visible = {0, 0, pixels->w, pixels->h};
  if (pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return shape;
  if (SDL_MUSTLOCK(pixels) && SDL_LockSurface(pixels) != 0) return shape;
  bool opaque = true;
  // The bounds start inside out, so the first visible pixel sets them all; x1 still at -1 means
  // there was none.
  int x0 = pixels->w, x1 = -1, y0 = pixels->h, y1 = -1;
  for (int y = 0; y < pixels->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    int first = -1, last = -1;
    for (int x = 0; x < pixels->w; ++x) {
      const Uint32 alpha = row[x] >> 24;
      if (alpha != 0xFF) opaque = false;
      if (alpha != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
  shape.opaque = opaque;
  if (x1 < 0) {
    shape.visible = {0, 0, 0, 0};
  } else {
    // The margin is clamped to the picture. Both ends are inclusive, hence the + 1 in the size.
    x0 = std::max(0, x0 - kVisibleMargin);
    y0 = std::max(0, y0 - kVisibleMargin);
    x1 = std::min(pixels->w - 1, x1 + kVisibleMargin);
    y1 = std::min(pixels->h - 1, y1 + kVisibleMargin);
    shape.visible = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  return shape;
}

PixelShape mark_shape(SDL_Surface* pixels) {
  const PixelShape shape = read_shape(pixels);
  if (!pixels) return shape;
  if (shape.opaque) SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  // From here on the clip rectangle holds the visible part, so blits into this surface would be
  // clipped to it.
  SDL_SetClipRect(pixels, &shape.visible);
  return shape;
}

PixelShape marked_shape(SDL_Surface* pixels) {
  PixelShape shape;
  if (!pixels) return shape;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  shape.opaque = SDL_GetSurfaceBlendMode(pixels, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
  SDL_GetClipRect(pixels, &shape.visible);
  return shape;
}

void attach_shape(SDL_Texture* texture, const PixelShape* shape) {
  // The texture stores the bare pointer, so the shape must outlive its use through the texture.
  if (texture) SDL_SetTextureUserData(texture, const_cast<PixelShape*>(shape));
}

const PixelShape* shape_of(SDL_Texture* texture) {
  return texture ? static_cast<const PixelShape*>(SDL_GetTextureUserData(texture)) : nullptr;
}

bool is_opaque(SDL_Texture* texture) {
  const PixelShape* shape = shape_of(texture);
  return shape && shape->opaque;
}

bool crop_copy(SDL_Rect& source, SDL_Rect& dest, const SDL_Rect& visible, bool flip_x, bool flip_y) {
  if (source.w <= 0 || source.h <= 0 || dest.w <= 0 || dest.h <= 0) return false;
  SDL_Rect kept;
  if (!SDL_IntersectRect(&source, &visible, &kept)) return false;
  if (kept.x == source.x && kept.y == source.y && kept.w == source.w && kept.h == source.h) return true;
  // One axis: the source's cut ends as fractions, the destination's edges
  // where those fractions land (from the other end when mirrored).
  auto cut = [](int s0, int sw, int k0, int kw, int& d0, int& dw, bool mirrored) {
    // Source 0 to 100 with 20 to 70 kept gives a = 0.2 and b = 0.7; a destination at 10, 200 wide,
    // becomes 50 to 150. Mirrored, the fractions are 0.3 and 0.8, giving 70 to 170.
    double a = static_cast<double>(k0 - s0) / sw, b = static_cast<double>(k0 + kw - s0) / sw;
    if (mirrored) {
      const double t = 1 - b;
      b = 1 - a;
      a = t;
    }
    const int e0 = d0 + static_cast<int>(std::lround(a * dw)), e1 = d0 + static_cast<int>(std::lround(b * dw));
    d0 = e0;
    dw = e1 - e0;
  };
  cut(source.x, source.w, kept.x, kept.w, dest.x, dest.w, flip_x);
  cut(source.y, source.h, kept.y, kept.h, dest.y, dest.h, flip_y);
  source = kept;
  // A thin remainder can round to no pixels at all; then there is nothing to draw, though both
  // rectangles have changed.
  return dest.w > 0 && dest.h > 0;
}

}  // namespace engine
