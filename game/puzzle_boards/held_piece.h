#pragma once
// What the drag handlers of the letter pieces and of the pictures do alike:
// lift a piece where it was pressed, time how long it is held, and put a
// refused one back where it was picked up.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace engine {
class Object;
}  // namespace engine

namespace game::held_piece {

// Remembers where the piece lies (the game state's last press), its size and
// its parent, moves it to where it was pressed and holds it at its slot's
// size, or enlarged by 1 / `enlarge_divisor` without a slot. False, and
// nothing done, without the game state.
bool lift(engine::Object& piece, engine::Vec3 pressed_at, const engine::ObjectRef& slot, float enlarge_divisor,
          engine::Vec2& size_at_press, engine::ObjectRef& home);

// True once per hold, on the step its time (kept in `held`) reaches `after` seconds.
bool held_long_enough(float& held, bool& reached, float dt, float after);

// Back to its size and to its parent, where it keeps its place on screen;
// false when the parent is gone.
bool return_home(engine::Object& piece, engine::Vec2 size_at_press, const engine::ObjectRef& home);

// Back to its size and to its parent at the last press's position, its
// marker shown again; it stops where the parent or the game state is missing.
void put_back(engine::Object& piece, engine::Vec2 size_at_press, const engine::ObjectRef& home,
              const engine::Ref<engine::Image>& marker);

}  // namespace game::held_piece
