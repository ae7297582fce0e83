/*
 * Swaps a still pending return for an immediate go_home call.
 */
#include "game/characters/press_during_return.h"

#include "engine/core/object.h"

namespace game {

engine::Vec3 finish_return_on_press(engine::Component& drag, std::string_view return_operation,
                                    const std::function<void()>& go_home) {
  const engine::Vec3 pressed_at = drag.object().position();
  if (drag.is_invoking(return_operation)) {
    // Cancelled first, so the scheduled return cannot run later, while the piece is held.
    drag.cancel_invoke(return_operation);
    go_home();
  }
  return pressed_at;
}

}  // namespace game
