/*
 * Holds a toy inside its bounds during the drag and springs it back on release.
 */
#include "game/characters/drag_generic.h"

#include "engine/core/object.h"

namespace game {

void Drag_Generic::describe(engine::TypeBuilder<Drag_Generic>& t) { describe_bounds(t); }

void Drag_Generic::on_pointer_down(const engine::PointerEvent& e) { press_keeping_local_position(e); }

void Drag_Generic::on_pointer_drag(const engine::PointerEvent& e) {
  follow_pointer(e);
  // Listeners run before the bounds are applied, so they see the position the pointer asked for.
  if (!notify(ActionMoveEvent)) return;
  bounds_step();
}

void Drag_Generic::on_pointer_up(const engine::PointerEvent&) { release_to_press_position(); }

}  // namespace game
