/*
 * Takes one press at a time through press, hold and release, chosen in run from the held flag now
 * and in the previous frame. A press picks an object and, where there is one, a scroll view it may
 * drag; both are kept as handles and looked up again on use, as callbacks can destroy or hide them
 * between steps. The world hooks share this state but hold it weakly.
 */
#include "engine/ui/pointer_system.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "engine/ui/scroll_view.h"

namespace engine {

struct PointerSystem::State {
  State(World& w, Input& i, float& threshold) : world(&w), input(&i), drag_threshold(&threshold) {}
  World* world;
  Input* input;
  // Points at the system's public member, so a new threshold takes effect even during a press.
  float* drag_threshold;
  bool was_held = false;
  bool pressing = false;
  ObjectRef pressed;       // hears the raw pointer events
  Ref<ScrollView> scroll;  // dragged once the pointer has moved far enough
  bool scroll_dragging = false;
  Vec2 press_position{}, last_position{};

  PointerEvent event(Vec2 p) const { return {p, press_position, p - last_position, 0}; }

  // The pressed object while it can still hear; forgets it for good otherwise.
  Object* listener() {
    Object* o = pressed.get();
    if (o && (o->destroyed() || !o->active_in_hierarchy())) {
      pressed = ObjectRef();
      o = nullptr;
    }
    return o;
  }

  ScrollView* live_scroll() {
    ScrollView* s = scroll.get();
    return s && s->active_and_enabled() ? s : nullptr;
  }

  template <class F>
  void deliver(Object& o, F&& f) {
    // Handles are gathered first because a callback may add or destroy components, which would
    // upset a loop over the live list.
    std::vector<HandleId> ids;
    for (Component* c : o.components()) ids.push_back(c->handle_id());
    for (HandleId id : ids) {
      auto* c = static_cast<Component*>(HandleTable::instance().find(id));
      if (c && c->active_and_enabled()) f(*c);
    }
  }

  // The scroll view a press on `o` may drag: its own, or, for a button, the
  // nearest one above it.
  static ScrollView* scroll_for(Object& o) {
    auto own = [](Object& x) -> ScrollView* {
      auto* s = x.get_component<ScrollView>();
      return s && s->active_and_enabled() ? s : nullptr;
    };
    if (ScrollView* s = own(o)) return s;
    // Only a button passes its press up to a view above it; other objects can drag just their own.
    if (!o.get_component<Button>()) return nullptr;
    for (Object* p = o.parent(); p; p = p->parent())
      if (ScrollView* s = own(*p)) return s;
    return nullptr;
  }

  void press(Vec2 p) {
    pressing = true;
    // Set before the event is built, so a press reports zero movement.
    press_position = last_position = p;
    scroll_dragging = false;
    Object* hit = pick_object(*world, main_view(*world), p);
    pressed = ObjectRef(hit);
    scroll = Ref<ScrollView>(hit ? scroll_for(*hit) : nullptr);
    if (ScrollView* s = live_scroll()) s->press();
    if (!hit) return;
    PointerEvent e = event(p);
    deliver(*hit, [&](Component& c) { c.on_pointer_down(e); });
  }

  void hold(Vec2 p) {
    PointerEvent e = event(p);
    ScrollView* s = live_scroll();
    // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
    if (s && !scroll_dragging && distance(p, press_position) >= *drag_threshold) {
      scroll_dragging = true;
      Object* o = listener();
      if (o && o != &s->object()) {
        // A button in a scrolling strip lets the strip have the drag.
        if (auto* b = o->get_component<Button>()) b->cancel_press();
        // Emptied so the object hears neither this frame's drag nor the later release.
        pressed = ObjectRef();
      }
      s->begin_drag(e);
    }
    if (Object* o = listener()) deliver(*o, [&](Component& c) { c.on_pointer_drag(e); });
    if (scroll_dragging)
      if (ScrollView* live = live_scroll()) live->drag(e);
    // Updated last, so the next event's delta spans just the movement since this call.
    last_position = p;
  }

  void release(Vec2 p) {
    PointerEvent e = event(p);
    if (Object* o = listener()) deliver(*o, [&](Component& c) { c.on_pointer_up(e); });
    if (scroll_dragging)
      if (ScrollView* s = scroll.get()) s->end_drag(e);
    pressing = false;
    scroll_dragging = false;
    pressed = ObjectRef();
    scroll.reset();
  }

  void run() {
    fit_canvases(*world, input->screen_size);
    Vec2 p = input->pointer_position;
    bool held = input->pointer_held;
    // A tap shorter than a frame arrives as a press with the pointer already up.
    bool pressed_now = (held && !was_held) || (!held && input->pointer_pressed_this_frame());
    if (pressed_now && !pressing)
      press(p);
    else if (pressing && held)
      hold(p);
    // Not an else branch: a tap shorter than a frame has to be pressed and released in the same
    // run.
    if (pressing && !held) release(p);
    was_held = held;
  }
};

PointerSystem::PointerSystem(World& world, Input& input)
    : state_(std::make_shared<State>(world, input, drag_threshold)) {
  bind_screen(world, &input);
  // A weak pointer keeps the hooks from prolonging the state's life; once the system is gone they
  // do nothing.
  std::weak_ptr<State> weak = state_;
  world.add_hook(FramePhase::Events, [weak] {
    if (auto s = weak.lock()) fit_canvases(*s->world, s->input->screen_size);
  });
  world.add_hook(FramePhase::Pointer, [weak] {
    if (auto s = weak.lock()) s->run();
  });
}

// Afterwards ui_screen_size no longer reads through the Input pointer and falls back to 1920x1080.
PointerSystem::~PointerSystem() { bind_screen(*state_->world, nullptr); }

Object* PointerSystem::pressed_object() const { return state_->listener(); }

}  // namespace engine
