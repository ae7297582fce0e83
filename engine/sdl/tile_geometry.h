#pragma once
// Repeating textures for renderers that clamp texture coordinates (SDL's do):
// an image's triangles are cut along the lines where the texture repeats, so
// every piece samples one whole copy with coordinates inside 0..1. Pure
// geometry: no SDL here.
#include <vector>

#include "engine/core/math.h"
#include "engine/sdl/fill_geometry.h"

namespace engine {

// At most this many copies of the texture across either axis of one image.
inline constexpr float kMaxTextureRepeats = 256;

// `tris`: a triangle list whose uv are the image's own unit square (as
// fill_triangles gives it, v down). Texture coordinates across the image run
// from uv_offset to uv_offset + uv_scale (v up from the bottom edge, see
// DrawImage). Returns triangles whose uv are texture coordinates in 0..1
// (v down); the identity mapping returns `tris` as it is.
std::vector<FillVertex> tile_triangles(const std::vector<FillVertex>& tris, Vec2 uv_offset, Vec2 uv_scale);

// One piece of an upright repeating image: a rectangle of texture pixels
// (y down) copied onto a rectangle of screen pixels.
struct TileCopy {
  int sx = 0, sy = 0, sw = 0, sh = 0;
  int dx = 0, dy = 0, dw = 0, dh = 0;
};

// The same tiling for an upright, unmirrored rectangle (x, y, w, h in pixels,
// y down) of a texture of tw x th pixels, as plain copies, one per copy of
// the texture it shows: software renderers copy rectangles much faster than
// they fill triangles. Neighbouring pieces share their edges exactly. Empty
// when the window is mirrored (a negative scale) or would take more than
// `max_pieces` copies; the triangles do those.
std::vector<TileCopy> tile_copies(int x, int y, int w, int h, int tw, int th, Vec2 uv_offset, Vec2 uv_scale,
                                  int max_pieces = 64);

}  // namespace engine
