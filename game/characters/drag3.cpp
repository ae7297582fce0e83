/*
 * Lets a toy be dragged past its bounds while held, then leaves it where it is released, pulled
 * inside them.
 */
#include "game/characters/drag3.h"

#include "engine/core/object.h"
#include "game/state/game_manager.h"

namespace game {

void Drag3::describe(engine::TypeBuilder<Drag3>& t) { describe_bounds(t); }

void Drag3::on_pointer_down(const engine::PointerEvent& e) {
  take_offset(e);
  // A listener may have destroyed the toy, so its position is read only after a true result.
  if (!notify(ActionDownEvent)) return;
  // Stored after the notification, and never read back here.
  if (GameManager* gm = GameManager::Instance.get()) gm->is_old_position = object().position();
}

void Drag3::on_pointer_drag(const engine::PointerEvent& e) {
  follow_pointer(e);
  notify(ActionMoveEvent);
}

void Drag3::on_pointer_up(const engine::PointerEvent&) {
  if (!notify(ActionUpEvent)) return;
  bounds_step();
}

}  // namespace game
