#pragma once
// A decorative toy that stays where it is dropped, pulled back inside its
// bounds on release; it follows the finger freely while held.
#include "game/characters/free_drag.h"

namespace game {

class StayPutDrag : public FreeDrag {
 public:
  static void describe(engine::TypeBuilder<StayPutDrag>& t);

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;
};

}  // namespace game
