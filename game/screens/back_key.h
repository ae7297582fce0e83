#pragma once
// The back key (Escape, a phone's back button) on any screen: it does what
// the screen's own back or close button does. The scene lists those buttons
// topmost first - the close button of a panel before the screen's back
// button - and the key presses the first one that is on the screen, so an
// open panel is closed before the screen is left. While a blocker is shown
// (the loading panel) the key does nothing, as the buttons under it cannot
// be pressed either. With no button on the screen the menu quits.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class BackKey : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<BackKey>& t);

  std::vector<engine::Ref<engine::Button>> buttons;  // topmost first
  std::vector<engine::ObjectRef> blockers;
  bool quit_otherwise = false;

  // What one press of the key does, as update() does it when the key goes down.
  void press();

  void update() override;
};

}  // namespace game
