#pragma once
// A view onto content larger than itself, moved by dragging. While dragged
// the content follows the pointer (in canvas units); let go, it keeps its
// speed and slows down; pulled past an edge it is held back and springs
// back when released. Drag begin, drag and drag end are passed on to every
// ScrollDragListener on the same object.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollView : public Component {
 public:
  ObjectRef content;   // the moving rectangle, usually a child of the view
  ObjectRef viewport;  // the visible area; empty: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movement = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes to bring content back
  bool inertia = true;
  float deceleration_rate = 0.135f;  // share of the speed left after one second
  Vec2 velocity{};                   // content units per second

  static void describe(TypeBuilder<ScrollView>& t);

  // Driven by the pointer system.
  void press();  // a press inside the view stops its motion
  void begin_drag(const PointerEvent& e);
  void drag(const PointerEvent& e);
  void end_drag(const PointerEvent& e);
  bool dragging() const { return dragging_; }

  void stop_movement() { velocity = {}; }
  // 0 when the content's left (bottom) edge is at the view's, 1 at the right (top).
  Vec2 normalized_position() const;
  void set_normalized_position(Vec2 n);

  void late_update() override;
  void on_disable() override;

 private:
  Object* content_object() const;
  Object* view_object() const;
  LocalRect content_in_view() const;
  Vec2 correction() const;  // in the content's parent space
  Vec2 view_to_parent(Vec2 v) const;
  Vec2 world_to_parent(Vec2 v) const;
  Vec2 axes(Vec2 v) const { return {horizontal ? v.x : 0, vertical ? v.y : 0}; }
  template <class F>
  void tell_listeners(F&& f);
  void move_content(Vec2 anchored);

  bool dragging_ = false;
  Vec2 content_start_{};
  Vec2 last_position_{};
  bool have_last_ = false;
};

}  // namespace engine
