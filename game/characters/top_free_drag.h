#pragma once
// A decorative toy like SpringBackDrag that can be let off its vertical
// bounds while dragged (is_top_over); the sand tool always is.
#include <string_view>

#include "game/characters/free_drag.h"

namespace game {

class TopFreeDrag : public FreeDrag {
 public:
  static void describe(engine::TypeBuilder<TopFreeDrag>& t);

  // The object whose drag ignores the vertical bounds whatever content says.
  static constexpr std::string_view kFreeVerticalName = "toolSandnew";

  // While true, dragging skips the top and bottom bounds; release still applies them.
  bool is_top_over = false;

  void on_enable() override;
  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;
};

}  // namespace game
