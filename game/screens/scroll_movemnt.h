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

class ScrollMovemnt : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<ScrollMovemnt>& t);

  static constexpr float kMoveSeconds = 0.35f;

  std::vector<float> valueToMove;  // anchored x of each stop, stop 0 first
  std::int32_t moveCount = 0;      // the stop the strip is at (or heading to)
  engine::ObjectRef content;       // the strip
  engine::Ref<engine::Button> lefbtn;
  engine::Ref<engine::Button> rightbtn;

  void movemntClickRigth();
  void movemntClickleft();
  void rightbtncomplte();
  void leftbtncomplte();

 private:
  int stop_count() const { return static_cast<int>(valueToMove.size()); }
  void move_to_stop(engine::Object& strip, void (ScrollMovemnt::*done)());
};

}  // namespace game
