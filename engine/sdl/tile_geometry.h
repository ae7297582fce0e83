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

}  // namespace engine
