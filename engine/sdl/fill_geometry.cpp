#include "engine/sdl/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// (s, t) in the image's unit square, t up from the bottom edge.
struct Local {
  float s, t;
};

FillVertex at(const Vec2 q[4], Local p) {
  // Bilinear, so a quad that is not a parallelogram still maps its corners.
  Vec2 bottom = lerp(q[0], q[1], p.s);
  Vec2 top = lerp(q[3], q[2], p.s);
  return {lerp(bottom, top, p.t), {p.s, 1.0f - p.t}};
}

void add_rect(std::vector<FillVertex>& out, const Vec2 q[4], Local lo, Local hi) {
  FillVertex a = at(q, {lo.s, lo.t}), b = at(q, {hi.s, lo.t}), c = at(q, {hi.s, hi.t}), d = at(q, {lo.s, hi.t});
  out.insert(out.end(), {a, b, c, a, c, d});
}

// The point where a ray from the centre at `degrees` leaves the unit square.
Local edge_point(float degrees) {
  float r = degrees * kDegToRad;
  float dx = std::cos(r), dy = std::sin(r);
  float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * k, 0.5f + dy * k};
}

void add_radial(std::vector<FillVertex>& out, const Vec2 q[4], const FillSpec& fill, float amount) {
  static constexpr float kStart[] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[std::clamp(fill.origin, 0, 3)];
  float sweep = amount * 360.0f * (fill.clockwise ? -1.0f : 1.0f);  // t is up: clockwise turns negative
  std::vector<Local> rim{edge_point(start)};
  // Corners of the square lie at 45 + 90k degrees; each one passed bends the rim.
  float step = fill.clockwise ? -90.0f : 90.0f;
  float corner = fill.clockwise ? std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f
                                : std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f;
  if (corner == start) corner += step;
  for (; fill.clockwise ? corner > start + sweep : corner < start + sweep; corner += step) {
    rim.push_back(edge_point(corner));
  }
  rim.push_back(edge_point(start + sweep));
  FillVertex centre = at(q, {0.5f, 0.5f});
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {centre, at(q, rim[i]), at(q, rim[i + 1])});
}

}  // namespace

std::vector<FillVertex> fill_triangles(const Vec2 quad[4], const FillSpec& fill) {
  std::vector<FillVertex> out;
  fill_triangles(quad, fill, out);
  return out;
}

void fill_triangles(const Vec2 quad[4], const FillSpec& fill, std::vector<FillVertex>& out) {
  out.clear();
  float amount = fill.method == FillMethod::None ? 1.0f : std::clamp(fill.amount, 0.0f, 1.0f);
  if (!(amount > 0.0f)) return;  // also drops NaN
  if (amount >= 1.0f) {
    add_rect(out, quad, {0, 0}, {1, 1});
    return;
  }
  switch (fill.method) {
    case FillMethod::Horizontal:
      if (fill.origin == 1)
        add_rect(out, quad, {1 - amount, 0}, {1, 1});
      else
        add_rect(out, quad, {0, 0}, {amount, 1});
      break;
    case FillMethod::Vertical:
      if (fill.origin == 1)
        add_rect(out, quad, {0, 1 - amount}, {1, 1});
      else
        add_rect(out, quad, {0, 0}, {1, amount});
      break;
    case FillMethod::Radial360:
      add_radial(out, quad, fill, amount);
      break;
    case FillMethod::None:
      break;
  }
}

}  // namespace engine
