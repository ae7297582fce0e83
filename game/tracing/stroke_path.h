#pragma once
// One stroke as a path a finger follows: a polyline measured along its
// length, and the nearest place on it to a point, within a stretch of it.
#include <vector>

#include "engine/core/math.h"

namespace game {

class StrokePath {
 public:
  StrokePath() = default;
  explicit StrokePath(std::vector<engine::Vec2> points);

  float length() const { return arc_.empty() ? 0 : arc_.back(); }
  bool empty() const { return points_.size() < 2; }
  // The point `s` along the path (clamped to its ends).
  engine::Vec2 at(float s) const;
  // The direction of travel at `s` (unit length).
  engine::Vec2 direction(float s) const;

  struct Nearest {
    float s = 0;  // along the path
    float distance = 1e30f;
  };
  // The nearest place to `p` among the path between `from` and `to` (along it):
  // a stroke that loops back on itself is matched only near where the finger is.
  // Of places about as near, the first one from `along` on (when given).
  Nearest nearest(engine::Vec2 p, float from, float to, float along = -1) const;

 private:
  std::vector<engine::Vec2> points_;
  std::vector<float> arc_;  // length up to each point
};

}  // namespace game
