#pragma once
// What the decoder learns about a picture's pixels once, off the main thread:
// whether every pixel is opaque (drawn at full alpha it needs no blending,
// far cheaper for a software rasteriser) and the rectangle outside which
// every pixel is wholly transparent (a copy need not touch the rest: a
// full-screen layer of waves with empty sky above costs only its waves). The
// surface carries the shape to the upload in its blend mode and clip
// rectangle, which nothing else reads; the texture carries it to the draw.
#include <SDL.h>

namespace engine {

struct PixelShape {
  bool opaque = false;
  SDL_Rect visible{0, 0, 0, 0};  // empty: nothing shows
};

// Texels kept around the visible part, so filtering at its edge reads what it always read.
inline constexpr int kVisibleMargin = 2;

// The shape of an ARGB8888 surface; other formats count as not opaque and
// visible throughout.
PixelShape read_shape(SDL_Surface* pixels);
// Reads the surface's shape and marks the surface with it.
PixelShape mark_shape(SDL_Surface* pixels);
// What mark_shape left on the surface; an unmarked one is not opaque and visible throughout.
PixelShape marked_shape(SDL_Surface* pixels);

// The texture points at `shape`, which must outlive it (nullptr: none).
void attach_shape(SDL_Texture* texture, const PixelShape* shape);
const PixelShape* shape_of(SDL_Texture* texture);
bool is_opaque(SDL_Texture* texture);

// Cuts a copy of `source` (texture pixels) onto `dest` (screen pixels) down
// to the part of the source inside `visible`, the destination in proportion
// (mirrored copies keep their mirroring). False when nothing is left to draw.
bool crop_copy(SDL_Rect& source, SDL_Rect& dest, const SDL_Rect& visible, bool flip_x = false, bool flip_y = false);

}  // namespace engine
