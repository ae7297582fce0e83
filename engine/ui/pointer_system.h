#pragma once
// Delivers the primary pointer to scene objects, once per frame in the
// pointer phase. On the frame of a press the topmost object taking presses
// under the pointer is chosen (see hit_test.h) and every enabled component
// on it gets on_pointer_down; then one on_pointer_drag per frame while the
// pointer is held, and on_pointer_up at the release. The object is held by
// handle: destroyed or hidden, it just stops hearing.
//
// Scroll views: a press on a scroll view, or on a button inside one, starts
// a drag of the view once the pointer has moved `drag_threshold` pixels; a
// button handed over that way gets no click and no further events.
//
// It also keeps the world's canvases fitted to the Input's screen size, and
// makes the Input the one the world's UI reads the screen size from. Input
// edges (pressed or released this frame) are the backend's to clear each
// frame; the system itself follows `pointer_held` from frame to frame.
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class World;
class Input;
class Object;

class PointerSystem {
 public:
  PointerSystem(World& world, Input& input);
  ~PointerSystem();
  PointerSystem(const PointerSystem&) = delete;
  PointerSystem& operator=(const PointerSystem&) = delete;

  float drag_threshold = 10;  // screen pixels

  // The object the pointer pressed, while it is held and still hearing.
  Object* pressed_object() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
