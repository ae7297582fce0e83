/*
 * Measures a polyline by arc length and converts both ways between a distance along it and a point
 * in the plane. The constructor builds a running length for each point, and the lookups walk those
 * lengths to find the segment they need. Nothing changes the path afterwards, so the two lists
 * stay the same size.
 */
#include "game/tracing/stroke_path.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float gap(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

StrokePath::StrokePath(std::vector<engine::Vec2> points) : points_(std::move(points)) {
  float s = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // Lengths start at 0 and never decrease; points 3 and then 4 units apart give 0, 3, 7.
    if (i > 0) s += gap(points_[i - 1], points_[i]);
    arc_.push_back(s);
  }
}

engine::Vec2 StrokePath::at(float s) const {
  if (points_.empty()) return {};
  if (s <= 0) return points_.front();
  for (std::size_t i = 1; i < points_.size(); ++i) {
    if (s <= arc_[i]) {
      const float seg = arc_[i] - arc_[i - 1];
      // Repeated points make a segment of length 0, which must not be divided by.
      const float t = seg > 0 ? (s - arc_[i - 1]) / seg : 0;
      return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
    }
  }
  return points_.back();
}

engine::Vec2 StrokePath::direction(float s) const {
  if (points_.size() < 2) return {1, 0};
  // At a corner the segment that starts there wins; at or past the end the last segment is kept.
  std::size_t i = 1;
  while (i + 1 < points_.size() && arc_[i] <= s) ++i;
  const engine::Vec2 d = points_[i] - points_[i - 1];
  const float l = std::hypot(d.x, d.y);
  return l > 0 ? engine::Vec2{d.x / l, d.y / l} : engine::Vec2{1, 0};
}

StrokePath::Nearest StrokePath::nearest(engine::Vec2 p, float from, float to, float along) const {
  // Where the stroke runs back over itself (up a tooth and down again) two places are
  // equally near.
  constexpr float kSlack = 12;
  Nearest best;
  std::vector<Nearest> candidates;
  from = std::max(from, 0.0f);
  to = std::min(to, length());
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const float s0 = arc_[i - 1], s1 = arc_[i];
    if (s1 < from || s0 > to) continue;
    const engine::Vec2 a = points_[i - 1], d = points_[i] - a;
    const float seg = s1 - s0;
    // Projects p onto the segment as a fraction of it: from (0,0) to (10,0), p = (4,3) gives 40 /
    // 100 = 0.4 and a distance of 3.
    float t = seg > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (seg * seg) : 0;
    // Only the part of the segment inside the stretch.
    const float t_lo = seg > 0 ? std::max(0.0f, (from - s0) / seg) : 0;
    const float t_hi = seg > 0 ? std::min(1.0f, (to - s0) / seg) : 0;
    t = std::clamp(t, t_lo, t_hi);
    const engine::Vec2 q = a + d * t;
    const float dist = gap(p, q);
    candidates.push_back({s0 + seg * t, dist});
    if (dist < best.distance) best = candidates.back();
  }
  if (along < 0) return best;
  // The first such place from `along` on: the finger goes forwards along a stroke.
  const Nearest closest = best;
  // Takes the smallest s among candidates within kSlack of the closest, allowing 2 units behind
  // `along`. With along = 100, places at s 95, 110 and 160 with distances 5, 14 and 6 give 110. If
  // none qualifies, the closest stands.
  bool ahead = false;
  for (const Nearest& c : candidates) {
    if (c.distance > closest.distance + kSlack || c.s < along - 2) continue;
    if (!ahead || c.s < best.s) best = c;
    ahead = true;
  }
  return best;
}

}  // namespace game
