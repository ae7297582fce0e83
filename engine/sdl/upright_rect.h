#pragma once
// Whether a screen quad is an axis-aligned rectangle (possibly mirrored), so
// it can be drawn as one plain texture copy instead of triangles: SDL's
// software renderer copies rectangles several times faster. Pure geometry.
#include "engine/core/math.h"

namespace engine {

struct UprightRect {
  int x = 0, y = 0, w = 0, h = 0;  // top-left and size in whole pixels, y down
  bool flip_x = false;             // the texture's left edge lands on the right
  bool flip_y = false;             // the texture's top edge lands at the bottom
};

// Corners that differ by less than this many pixels count as lined up.
inline constexpr float kUprightTolerance = 0.01f;

// quad: bottom-left, bottom-right, top-right, top-left in pixels (y down).
// False when the quad is turned or sheared. The edges are snapped the way
// triangles are filled (a pixel is covered when its centre is inside), so
// the copy covers the same pixels the triangles would.
bool upright_rect(const Vec2 quad[4], UprightRect& out);

}  // namespace engine
