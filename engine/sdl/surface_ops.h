#pragma once
// Pixel work on 32-bit ARGB surfaces for composing text runs into a label.
#include "engine/sdl/sdl_handles.h"

namespace engine {

// A transparent ARGB8888 surface; nullptr when out of memory or empty.
SurfacePtr make_argb_surface(int width, int height);
// The same pixels as ARGB8888 (the input itself when it already is).
SurfacePtr to_argb(SurfacePtr surface);
// Resampled (bilinear) to a new size.
SurfacePtr scale_surface(SDL_Surface* argb, int width, int height);
// Draws src over dst at (x, y) with straight-alpha "over", so the edges of
// glyphs keep their colour on a transparent destination.
void blend_over(SDL_Surface* dst, SDL_Surface* src, int x, int y);

}  // namespace engine
