#pragma once
// What the three draggable toys share: the pointer's world point, the grab
// offset, the four bounds in the parent's local space and the press, drag
// and release notifications. The toys differ only in when they apply the
// bounds and whether they spring back.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "game/characters/drag_notification.h"

namespace game {

class FreeDrag : public engine::Component {
 public:
  // Bounds of the local position, set in content (0 when not).
  float max_x = 0;
  float min_x = 0;
  float max_y = 0;
  float min_y = 0;

  DragNotification action_down_event;
  DragNotification action_move_event;
  DragNotification action_up_event;

  // The fields every toy lets content fill.
  template <class T>
  static void describe_bounds(engine::TypeBuilder<T>& t) {
    t.template field<float>("max_x", &T::max_x)
        .template field<float>("min_x", &T::min_x)
        .template field<float>("max_y", &T::max_y)
        .template field<float>("min_y", &T::min_y);
  }

 protected:
  // The pointer on the main camera's plane, at the depth screen_point holds.
  engine::Vec3 pointer_world_point(const engine::PointerEvent& e) const;
  // Takes the grab offset at a press.
  void take_offset(const engine::PointerEvent& e);
  // Puts the object under the pointer, keeping the grab offset.
  void follow_pointer(const engine::PointerEvent& e);
  // Pulls the local position inside the bounds: top, bottom, right, left,
  // each reading the position afresh, so inverted bounds end on the min
  // bound. A correction also puts the local depth at 0.
  void bounds_step(bool vertical = true);
  // The springing toys: a press remembers the local position in the game
  // state's shared slot; a release goes back to it, notifies, then applies
  // all four bounds.
  void press_keeping_local_position(const engine::PointerEvent& e);
  void release_to_press_position();
  // Raises a notification; false when a listener destroyed this toy, so the
  // caller stops there.
  bool notify(DragNotification& n);

  engine::Vec3 screen_point{};  // never set: its depth 0 is where the pointer is taken
  engine::Vec3 offset{};        // world position minus the pointer's world point, at press
};

}  // namespace game
