#pragma once
// What a child could press on the screen right now: buttons that take a
// click and pieces that can be picked up, each with the screen point to
// press and, for a piece, the screen point of its place.
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace game::soak {

struct Target {
  enum class Kind { Button, Piece };
  Kind kind = Kind::Button;
  engine::ObjectRef object;
  engine::Vec2 at{};                  // screen pixels, y up
  std::optional<engine::Vec2> place;  // a piece's own place, when it has one
};

// Active buttons and pieces whose press point lies on the screen. Cheap
// enough for every action; whether something else covers the point is left
// to reachable(), which costs a walk of the whole scene.
std::vector<Target> on_screen_targets(engine::World& world, engine::Vec2 screen_size);

// Whether a press at the target's point reaches the target itself.
bool reachable(engine::World& world, const Target& target);

}  // namespace game::soak
