/*
 * Drags a toy that springs back on release, with a switch that frees its vertical movement while
 * it is held.
 */
#include "game/characters/drag_generic2.h"

#include "engine/core/object.h"

namespace game {

void Drag_Generic2::describe(engine::TypeBuilder<Drag_Generic2>& t) {
  describe_bounds(t);
  t.field("isTopOver", &Drag_Generic2::isTopOver);
}

void Drag_Generic2::on_enable() {
  // Only ever switched on: other names keep what content set.
  if (object().name() == kFreeVerticalName) isTopOver = true;
}

void Drag_Generic2::on_pointer_down(const engine::PointerEvent& e) { press_keeping_local_position(e); }

void Drag_Generic2::on_pointer_drag(const engine::PointerEvent& e) {
  follow_pointer(e);
  if (!notify(ActionMoveEvent)) return;
  // With isTopOver set only x is limited here; the release still applies all four bounds.
  bounds_step(!isTopOver);
}

void Drag_Generic2::on_pointer_up(const engine::PointerEvent&) { release_to_press_position(); }

}  // namespace game
