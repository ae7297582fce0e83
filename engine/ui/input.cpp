/*
 * Turns backend calls into held state, per-frame edges and summed axis movement. begin_frame has
 * to run before a frame's events are written, since it wipes edges and axes but leaves held state
 * alone; an edge then lasts until the next begin_frame, even if the key or button is up again by
 * then.
 */
#include "engine/ui/input.h"

namespace engine {

void Input::begin_frame() {
  down_.clear();
  up_.clear();
  axes_.clear();
  buttons_down_ = 0;
  pressed_ = released_ = false;
}

void Input::set_pointer(Vec2 p) {
  // The first position only sets the reference, so the pointer's arrival doesn't count as
  // movement.
  if (have_pointer_) {
    Vec2 d = p - pointer_position;
    axes_["Mouse X"] += d.x * 0.1f;
    axes_["Mouse Y"] += d.y * 0.1f;
  }
  have_pointer_ = true;
  pointer_position = p;
}

void Input::press_pointer(int button) {
  int bit = 1 << button;
  // Pressing a button that is already held gives no new edge.
  if (!(buttons_held_ & bit)) buttons_down_ |= bit;
  buttons_held_ |= bit;
  if (button == 0) {
    if (!pointer_held) pressed_ = true;
    pointer_held = true;
  }
}

void Input::release_pointer(int button) {
  buttons_held_ &= ~(1 << button);
  if (button == 0 && pointer_held) {
    pointer_held = false;
    released_ = true;
  }
}

void Input::press_key(std::string_view name) {
  auto it = held_.find(name);
  // Key repeat makes no second edge; a press and release within one frame leave both down and up
  // set.
  if (it == held_.end() || !it->second) down_[std::string(name)] = true;
  held_[std::string(name)] = true;
}

void Input::release_key(std::string_view name) {
  auto it = held_.find(name);
  if (it != held_.end() && it->second) up_[std::string(name)] = true;
  held_[std::string(name)] = false;
}

void Input::add_axis(std::string_view name, float amount) { axes_[std::string(name)] += amount; }

bool Input::pointer_button(int button) const { return buttons_held_ & (1 << button); }
bool Input::pointer_button_down(int button) const { return buttons_down_ & (1 << button); }

namespace {
bool lookup(const std::map<std::string, bool, std::less<>>& m, std::string_view k) {
  auto it = m.find(k);
  return it != m.end() && it->second;
}
}  // namespace

bool Input::key(std::string_view name) const { return lookup(held_, name); }
bool Input::key_down(std::string_view name) const { return lookup(down_, name); }
bool Input::key_up(std::string_view name) const { return lookup(up_, name); }

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace engine
