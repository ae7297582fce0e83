#pragma once
// A pressable UI element. A click is a press and a release over the same
// button while it is interactable and active; it runs the bindings authored
// in content, then the handlers added by code, each in the order given.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/click_binding.h"

namespace engine {

template <class T>
class TypeBuilder;

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ClickBinding> on_click;
  Color pressed_tint{0.8f, 0.8f, 0.8f, 1};  // multiplies the image's colour while held

  static void describe(TypeBuilder<Button>& t);

  void set_interactable(bool on);

  // Handlers added by code; the id removes one again.
  int add_click_handler(std::function<void()> handler);
  void remove_click_handler(int id);
  void clear_click_handlers();

  // Runs the click as the pointer would, when interactable and active.
  void click();
  // Whether the pointer pressed the button and is still held.
  bool held() const { return held_; }
  // The pointer went on to drag something else: no click at the release.
  void cancel_press() { held_ = false; }

  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;
  void on_disable() override { held_ = false; }

 private:
  bool clickable() const { return interactable && active_and_enabled(); }
  bool pointer_over(Vec2 screen_point) const;

  struct Handler {
    int id;
    std::function<void()> fn;
  };
  std::vector<Handler> handlers_;
  int next_id_ = 1;
  bool held_ = false;
};

}  // namespace engine
