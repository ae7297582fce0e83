/*
 * Glides a strip from stop to stop as its two buttons are clicked. Each click stores the
 * destination in moveCount before the tween starts, and move_to_stop reads it from there. The end
 * of the tween calls back into rightbtncomplte or leftbtncomplte, which work out the button states
 * from the same index.
 */
#include "game/screens/scroll_movemnt.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/sequence/tween.h"
#include "game/audio/sound_manager.h"

namespace game {

void ScrollMovemnt::describe(engine::TypeBuilder<ScrollMovemnt>& t) {
  t.field("valueToMove", &ScrollMovemnt::valueToMove)
      .field("moveCount", &ScrollMovemnt::moveCount)
      .field("content", &ScrollMovemnt::content)
      .field("lefbtn", &ScrollMovemnt::lefbtn)
      .field("rightbtn", &ScrollMovemnt::rightbtn)
      .operation("movemntClickRigth", &ScrollMovemnt::movemntClickRigth)
      .operation("movemntClickleft", &ScrollMovemnt::movemntClickleft)
      .operation("rightbtncomplte", &ScrollMovemnt::rightbtncomplte)
      .operation("leftbtncomplte", &ScrollMovemnt::leftbtncomplte);
}

void ScrollMovemnt::movemntClickRigth() {
  // The subtraction is done on a signed count, so an empty list gives -1 and a click at index 0
  // stops here.
  if (moveCount >= stop_count() - 1) return;
  // Everything the move needs is checked first, so a missing strip or button
  // cannot leave a button switched off for good.
  int target = moveCount + 1;
  engine::Object* strip = content.get();
  engine::Button* right = rightbtn.get();
  // The test for a negative target matters when moveCount was set below -1: -3 would pass the
  // check above and give -2.
  if (target < 0 || !strip || !right) return;
  right->set_interactable(false);
  play_click();
  moveCount = target;
  move_to_stop(*strip, &ScrollMovemnt::rightbtncomplte);
}

void ScrollMovemnt::movemntClickleft() {
  if (moveCount < 1) return;
  int target = moveCount - 1;
  engine::Object* strip = content.get();
  engine::Button* left = lefbtn.get();
  // Guards the upper end, which the first check does not: index 5 with four stops gives target 4,
  // one past the last.
  if (target >= stop_count() || !strip || !left) return;
  left->set_interactable(false);
  play_click();
  moveCount = target;
  move_to_stop(*strip, &ScrollMovemnt::leftbtncomplte);
}

void ScrollMovemnt::move_to_stop(engine::Object& strip, void (ScrollMovemnt::*done)()) {
  // The strip always lands on y = 0, wherever it was.
  engine::Vec2 to{valueToMove[static_cast<std::size_t>(moveCount)], 0};
  // The tween finishes after this method has returned, so the callback tests its Ref before
  // calling the method passed as done.
  engine::Ref<ScrollMovemnt> self(this);
  engine::tween_anchored_position(strip, to, kMoveSeconds)
      .set_ease(engine::Ease::Linear)
      .on_complete([self, done] {
        if (ScrollMovemnt* s = self.get()) (s->*done)();
      });
}

void ScrollMovemnt::rightbtncomplte() {
  if (engine::Button* right = rightbtn.get()) right->set_interactable(moveCount < stop_count() - 1);
  if (engine::Button* left = lefbtn.get()) left->set_interactable(true);
}

void ScrollMovemnt::leftbtncomplte() {
  // After a step left there is a stop to the right again, while the left button stays off at stop
  // 0.
  if (engine::Button* right = rightbtn.get()) right->set_interactable(true);
  if (engine::Button* left = lefbtn.get()) left->set_interactable(moveCount > 0);
}

}  // namespace game
