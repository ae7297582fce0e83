/*
 * Steps a strip through a list of x positions, one stop per click. A click method checks the range
 * and its references, switches off the pressed button, stores the new stop and starts a tween.
 * When the tween ends it calls the matching complete method, which sets both buttons from the
 * stored stop.
 */
#include "game/screens/page_buttons.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/sequence/tween.h"
#include "game/audio/sound_manager.h"

namespace game {

void PageButtons::describe(engine::TypeBuilder<PageButtons>& t) {
  t.field("valueToMove", &PageButtons::value_to_move)
      .field("moveCount", &PageButtons::move_count)
      .field("content", &PageButtons::content)
      .field("lefbtn", &PageButtons::left_button)
      .field("rightbtn", &PageButtons::right_button)
      .operation("movemntClickRigth", &PageButtons::movement_click_right)
      .operation("movemntClickleft", &PageButtons::movement_click_left)
      .operation("rightbtncomplte", &PageButtons::right_button_complete)
      .operation("leftbtncomplte", &PageButtons::left_button_complete);
}

void PageButtons::movement_click_right() {
  // With three stops the last index is 2, so a click at 2 does nothing. An empty list makes the
  // bound -1, and index 0 returns here too.
  if (move_count >= stop_count() - 1) return;
  // Everything the move needs is checked first, so a missing strip or button
  // cannot leave a button switched off for good.
  int target = move_count + 1;
  engine::Object* strip = content.get();
  engine::Button* right = right_button.get();
  // A negative index set from outside passes the first test, so the target is checked again before
  // it can index the list.
  if (target < 0 || !strip || !right) return;
  right->set_interactable(false);
  play_click();
  move_count = target;
  move_to_stop(*strip, &PageButtons::right_button_complete);
}

void PageButtons::movement_click_left() {
  if (move_count < 1) return;
  int target = move_count - 1;
  engine::Object* strip = content.get();
  engine::Button* left = left_button.get();
  // An index beyond the list, say 7 with three stops, gives target 6 and is refused here instead
  // of reading past the end.
  if (target >= stop_count() || !strip || !left) return;
  left->set_interactable(false);
  play_click();
  move_count = target;
  move_to_stop(*strip, &PageButtons::left_button_complete);
}

void PageButtons::move_to_stop(engine::Object& strip, void (PageButtons::*done)()) {
  // The strip always lands on y = 0, wherever it was.
  engine::Vec2 to{value_to_move[static_cast<std::size_t>(move_count)], 0};
  // The completion runs later, so it holds a Ref and checks it instead of relying on a bare this.
  engine::Ref<PageButtons> self(this);
  engine::tween_anchored_position(strip, to, kMoveSeconds).set_ease(engine::Ease::Linear).on_complete([self, done] {
    if (PageButtons* s = self.get()) (s->*done)();
  });
}

void PageButtons::right_button_complete() {
  // At the last of three stops 2 < 2 is false, so the right button stays off.
  if (engine::Button* right = right_button.get()) right->set_interactable(move_count < stop_count() - 1);
  if (engine::Button* left = left_button.get()) left->set_interactable(true);
}

void PageButtons::left_button_complete() {
  if (engine::Button* right = right_button.get()) right->set_interactable(true);
  if (engine::Button* left = left_button.get()) left->set_interactable(move_count > 0);
}

}  // namespace game
