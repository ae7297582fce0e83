#pragma once
// A decorative toy the child drags inside its bounds; it springs back to
// where it was pressed when let go.
#include "game/characters/free_drag.h"

namespace game {

class SpringBackDrag : public FreeDrag {
 public:
  static void describe(engine::TypeBuilder<SpringBackDrag>& t);

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;
};

}  // namespace game
