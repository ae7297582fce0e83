/*
 * Lets a toy follow the pointer without limits and applies the bounds once, on release. The press
 * also records the toy's position in the shared GameState.
 */
#include "game/characters/stay_put_drag.h"

#include "engine/core/object.h"
#include "game/state/game_state.h"

namespace game {

void StayPutDrag::describe(engine::TypeBuilder<StayPutDrag>& t) { describe_bounds(t); }

void StayPutDrag::on_pointer_down(const engine::PointerEvent& e) {
  take_offset(e);
  if (!notify(action_down_event)) return;
  // Stored after the notification, and never read back here.
  if (GameState* gm = GameState::instance.get()) gm->is_old_position = object().position();
}

void StayPutDrag::on_pointer_drag(const engine::PointerEvent& e) {
  follow_pointer(e);
  notify(action_move_event);
}

void StayPutDrag::on_pointer_up(const engine::PointerEvent&) {
  // The bounds step depends on notify returning true.
  if (!notify(action_up_event)) return;
  bounds_step();
}

}  // namespace game
