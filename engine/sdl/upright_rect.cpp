#include "engine/sdl/upright_rect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool near(float a, float b) { return std::fabs(a - b) <= kUprightTolerance; }

// Far past any screen (or not a number): left to the triangles, which clip.
bool in_range(Vec2 p) { return std::fabs(p.x) < 1e7f && std::fabs(p.y) < 1e7f; }

// First pixel whose centre is at or past `edge`.
int pixel_edge(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

}  // namespace

bool upright_rect(const Vec2 quad[4], UprightRect& out) {
  const Vec2 &bl = quad[0], &br = quad[1], &tr = quad[2], &tl = quad[3];
  if (!near(bl.y, br.y) || !near(tl.y, tr.y) || !near(bl.x, tl.x) || !near(br.x, tr.x)) return false;
  if (!in_range(bl) || !in_range(tr)) return false;
  int x0 = pixel_edge(std::min(bl.x, br.x)), x1 = pixel_edge(std::max(bl.x, br.x));
  int y0 = pixel_edge(std::min(tl.y, bl.y)), y1 = pixel_edge(std::max(tl.y, bl.y));
  out = UprightRect{x0, y0, x1 - x0, y1 - y0, br.x<bl.x, tl.y> bl.y};
  return true;
}

}  // namespace engine
