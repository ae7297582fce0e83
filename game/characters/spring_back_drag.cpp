/*
 * Passes each pointer event to the shared FreeDrag helpers, applying the bounds during the drag
 * and not on release.
 */
#include "game/characters/spring_back_drag.h"

#include "engine/core/object.h"

namespace game {

void SpringBackDrag::describe(engine::TypeBuilder<SpringBackDrag>& t) { describe_bounds(t); }

void SpringBackDrag::on_pointer_down(const engine::PointerEvent& e) { press_keeping_local_position(e); }

void SpringBackDrag::on_pointer_drag(const engine::PointerEvent& e) {
  follow_pointer(e);
  // A false result ends the handling before the bounds step.
  if (!notify(action_move_event)) return;
  bounds_step();
}

void SpringBackDrag::on_pointer_up(const engine::PointerEvent&) { release_to_press_position(); }

}  // namespace game
