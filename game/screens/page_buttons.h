#pragma once
// Moves a strip between fixed horizontal stops, one stop per press of the
// left or right button, with a short linear glide. The pressed button waits
// out the glide; when it ends both buttons are set for the new stop.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PageButtons : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PageButtons>& t);

  static constexpr float kMoveSeconds = 0.35f;

  std::vector<float> value_to_move;  // anchored x of each stop, stop 0 first
  std::int32_t move_count = 0;       // the stop the strip is at (or heading to)
  engine::ObjectRef content;         // the strip
  engine::Ref<engine::Button> left_button;
  engine::Ref<engine::Button> right_button;

  void movement_click_right();
  void movement_click_left();
  void right_button_complete();
  void left_button_complete();

 private:
  int stop_count() const { return static_cast<int>(value_to_move.size()); }
  void move_to_stop(engine::Object& strip, void (PageButtons::*done)());
};

}  // namespace game
