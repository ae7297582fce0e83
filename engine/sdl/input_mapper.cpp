/*
 * Turns each SDL event into calls on Input or flags in EventEffects. handle() offers an event to
 * the app, mouse, finger and key handlers in turn and stops at the first that returns true, so a
 * handler also claims events of its kind that it ignores. Mouse and finger positions both end up
 * in output pixels with y growing upwards, worked out from the sizes last given to set_sizes().
 * Those sizes and the tracked finger are the state kept between events.
 */
#include "engine/sdl/input_mapper.h"

#include <string_view>

namespace engine {

namespace {

std::string_view key_name(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return kKeyBack;
    case SDLK_LCTRL:
      return kKeyLeftControl;
    case SDLK_LALT:
      return kKeyLeftAlt;
    default:
      // An empty name makes key_event() drop the key.
      return {};
  }
}

// SDL numbers left, middle and right 1, 2 and 3, while Input is given left 0, right 1 and middle
// 2, so subtracting one would swap two of them. Other buttons give -1, which mouse_event()
// ignores.
int pointer_button(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

Vec2 InputMapper::from_window(float x, float y) const {
  // A size of zero falls back to a scale of 1 instead of dividing by it. With a window of 800x600
  // and an output of 1600x1200, a mouse at (100, 50) becomes (200, 1100).
  float sx = window_size_.x > 0 ? output_size_.x / window_size_.x : 1.0f;
  float sy = window_size_.y > 0 ? output_size_.y / window_size_.y : 1.0f;
  return {x * sx, output_size_.y - y * sy};
}

Vec2 InputMapper::from_normalised(float x, float y) const {
  // SDL gives finger positions as fractions of the window, so the window size plays no part: y
  // 0.25 on an output 1200 high becomes 900.
  return {x * output_size_.x, output_size_.y - y * output_size_.y};
}

EventEffects InputMapper::handle(const SDL_Event& e, Input& input) {
  EventEffects fx;
  if (!app_event(e, fx) && !mouse_event(e, input) && !finger_event(e, input)) key_event(e, input, fx);
  return fx;
}

bool InputMapper::app_event(const SDL_Event& e, EventEffects& fx) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      fx.quit = true;
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      fx.background = true;
      return true;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      fx.background = false;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          fx.background = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          fx.background = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          fx.resized = true;
          break;
        default:
          break;
      }
      return true;
    default:
      return false;
  }
}

// SDL also reports a touch as a mouse (SDL_TOUCH_MOUSEID); the finger events
// already carry it, so those copies are dropped.
bool InputMapper::mouse_event(const SDL_Event& e, Input& input) const {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.set_pointer(from_window(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const int button = pointer_button(e.button.button);
      if (button < 0) return true;
      // The pointer moves before the press or release, so that the button acts where this event
      // happened and not at the last motion.
      input.set_pointer(from_window(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input.press_pointer(button);
      else
        input.release_pointer(button);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // The precise value keeps fractions of a step; whole steps stand in when it is zero. A
      // flipped wheel reporting 2 adds -0.2 to the axis.
      float steps = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps != 0.0f) input.add_axis("Mouse ScrollWheel", steps * 0.1f);
      return true;
    }
    default:
      return false;
  }
}

// Only the first finger down is the pointer, until it is lifted.
bool InputMapper::finger_event(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_FINGERDOWN:
      if (finger_) return true;
      finger_ = e.tfinger.fingerId;
      input.set_pointer(from_normalised(e.tfinger.x, e.tfinger.y));
      input.press_pointer(0);
      return true;
    case SDL_FINGERMOTION:
      if (finger_ && *finger_ == e.tfinger.fingerId) input.set_pointer(from_normalised(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != e.tfinger.fingerId) return true;
      // Frees the pointer for the next finger that goes down. A finger already resting on the
      // screen does not take over, as its motion matches no tracked id.
      finger_.reset();
      input.set_pointer(from_normalised(e.tfinger.x, e.tfinger.y));
      input.release_pointer(0);
      return true;
    default:
      return false;
  }
}

bool InputMapper::key_event(const SDL_Event& e, Input& input, EventEffects& fx) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  const SDL_Keycode key = e.key.keysym.sym;
  if (key == SDLK_F11) {
    // Key repeats are left out, or holding F11 would keep toggling.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) fx.toggle_fullscreen = true;
    return true;
  }
  const std::string_view name = key_name(key);
  if (name.empty()) return true;
  if (e.type == SDL_KEYDOWN)
    input.press_key(name);
  else
    input.release_key(name);
  return true;
}

}  // namespace engine
