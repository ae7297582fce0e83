/*
 * Drags a toy through the FreeDrag helpers, with a flag that decides whether the vertical bounds
 * count while it moves.
 */
#include "game/characters/top_free_drag.h"

#include "engine/core/object.h"

namespace game {

void TopFreeDrag::describe(engine::TypeBuilder<TopFreeDrag>& t) {
  describe_bounds(t);
  t.field("isTopOver", &TopFreeDrag::is_top_over);
}

void TopFreeDrag::on_enable() {
  // Only ever switched on: other names keep what content set.
  if (object().name() == kFreeVerticalName) is_top_over = true;
}

void TopFreeDrag::on_pointer_down(const engine::PointerEvent& e) { press_keeping_local_position(e); }

void TopFreeDrag::on_pointer_drag(const engine::PointerEvent& e) {
  follow_pointer(e);
  if (!notify(action_move_event)) return;
  // The flag is inverted: is_top_over true passes false, which leaves the vertical bounds out.
  bounds_step(!is_top_over);
}

void TopFreeDrag::on_pointer_up(const engine::PointerEvent&) { release_to_press_position(); }

}  // namespace game
