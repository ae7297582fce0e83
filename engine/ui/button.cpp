/*
 * Turns pointer presses and releases into clicks. A press records in held_ whether the button
 * could be clicked at that moment; the release clears it and, if the pointer is over the button,
 * goes through click(), which checks again before running anything.
 */
#include "engine/ui/button.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/camera.h"
#include "engine/ui/hit_test.h"

namespace engine {

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("on_click", &Button::on_click)
      .field("pressed_tint", &Button::pressed_tint)
      .operation("SetInteractable", &Button::set_interactable)
      .operation("Click", &Button::click);
}

void Button::set_interactable(bool on) {
  interactable = on;
  if (!on) held_ = false;
}

int Button::add_click_handler(std::function<void()> handler) {
  int id = next_id_++;
  // An empty function is not stored, since calling it would throw; its id is used up all the same.
  if (handler) handlers_.push_back({id, std::move(handler)});
  return id;
}

void Button::remove_click_handler(int id) {
  std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void Button::clear_click_handlers() { handlers_.clear(); }

void Button::click() {
  if (!clickable()) return;
  // Copies: a handler may add or remove handlers, or destroy this button.
  World& w = world();
  std::vector<ClickBinding> bindings = on_click;
  std::vector<Handler> handlers = handlers_;
  for (const ClickBinding& b : bindings) b.run(w);
  for (const Handler& h : handlers) h.fn();
}

void Button::on_pointer_down(const PointerEvent&) { held_ = clickable(); }

void Button::on_pointer_up(const PointerEvent& e) {
  bool was_held = held_;
  // Cleared before click(), because a handler may destroy this button and no member may be touched
  // after that.
  held_ = false;
  if (was_held && pointer_over(e.screen_position)) click();
}

bool Button::pointer_over(Vec2 screen_point) const {
  // The topmost object decides, so a panel lying over the button blocks the click, while a label
  // under the button in the tree counts as part of it.
  Object* top = pick_object(world(), main_view(world()), screen_point);
  return top && top->is_descendant_of(&object());
}

}  // namespace engine
