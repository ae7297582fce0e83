/*
 * Builds SDL events from points in game space and hands them to an InputMapper when the engine
 * polls for input. The public input methods only append to a queue, so nothing they do reaches the
 * game before the next poll. Mouse points are turned from pixels with y up into window units with
 * y down as they are queued, using the size in force at that moment. A resize waits as a second
 * pair of values until its own event is handled.
 */
#include "tests/soak/front_end.h"

#include <algorithm>

#include "engine/engine.h"

namespace game::soak {

// Held input is dropped, but the output size and the event clock carry over from one engine to the
// next.
void FrontEnd::attach(engine::Engine& engine) {
  // A new engine is a new run of the app: nothing is held down in it.
  mapper_ = engine::InputMapper();
  fingers_.clear();
  queue_.clear();
  background_ = false;
  sizes_to(engine.input());
  // The callback keeps `this`, so the front end must stay at its address for as long as the engine
  // polls.
  engine.set_event_source([this](engine::Input& in) { poll(in); });
}

void FrontEnd::set_size(engine::Vec2 output, float density) {
  // Both pairs are set, or a later size event could bring back an older pending size.
  output_ = next_output_ = output;
  density_ = next_density_ = density;
}

void FrontEnd::sizes_to(engine::Input& input) {
  // At density 2, an output of 1280 by 720 pixels is a window of 640 by 360.
  mapper_.set_sizes(output_ / density_, output_);
  input.screen_size = output_;
}

// As the window's poll: a fresh input frame, the sizes, then every event.
void FrontEnd::poll(engine::Input& input) {
  input.begin_frame();
  sizes_to(input);
  std::vector<SDL_Event> events;
  // Swapping empties the queue first, so anything queued while these events are handled waits for
  // the next poll.
  events.swap(queue_);
  for (const SDL_Event& e : events) {
    engine::EventEffects fx = mapper_.handle(e, input);
    // Most events say nothing about focus and leave the flag as it was.
    if (fx.background) background_ = *fx.background;
    // The new size takes effect at its place in the queue, so earlier events are still mapped with
    // the old one.
    if (fx.resized) {
      output_ = next_output_;
      density_ = next_density_;
      sizes_to(input);
    }
  }
}

void FrontEnd::mouse_move(engine::Vec2 p) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.timestamp = ++time_ms_;
  e.motion.which = 0;
  // SDL mouse positions are whole window units: x 101 at density 2 is 50.5 and becomes 50.
  e.motion.x = static_cast<Sint32>(wx(p));
  e.motion.y = static_cast<Sint32>(wy(p));
  push(e);
}

void FrontEnd::mouse_button(engine::Vec2 p, Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.timestamp = ++time_ms_;
  e.button.which = 0;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(wx(p));
  e.button.y = static_cast<Sint32>(wy(p));
  push(e);
}

void FrontEnd::wheel(float steps) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.timestamp = ++time_ms_;
  e.wheel.which = 0;
  // The whole-step field cuts fractions off, so half a step is 0 here and 0.5 in preciseY.
  e.wheel.y = static_cast<Sint32>(steps);
  e.wheel.preciseY = steps;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  push(e);
}

void FrontEnd::touch_mouse_copy(Uint32 type, engine::Vec2 p) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = SDL_TOUCH_MOUSEID;
    e.motion.x = static_cast<Sint32>(wx(p));
    e.motion.y = static_cast<Sint32>(wy(p));
  } else {
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(wx(p));
    e.button.y = static_cast<Sint32>(wy(p));
  }
  push(e);
}

namespace {
SDL_Event finger_event(Uint32 type, SDL_FingerID id, engine::Vec2 p, engine::Vec2 output, Uint32 time) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.timestamp = time;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  // Normalised to the window, y down, as the touch layer reports it.
  e.tfinger.x = p.x / output.x;
  // With a height of 720, y 50 becomes 1 - 50/720, about 0.93. Being a fraction of the window, it
  // does not depend on density.
  e.tfinger.y = 1.0f - p.y / output.y;
  e.tfinger.pressure = 1;
  return e;
}
}  // namespace

void FrontEnd::finger_down(SDL_FingerID id, engine::Vec2 p) {
  // Taken before the id is added. Only a finger landing on an empty screen gets mouse copies, and
  // an id already down is not listed twice.
  const bool first = fingers_.empty();
  if (std::find(fingers_.begin(), fingers_.end(), id) == fingers_.end()) fingers_.push_back(id);
  push(finger_event(SDL_FINGERDOWN, id, p, output_, ++time_ms_));
  if (first) {
    touch_mouse_copy(SDL_MOUSEMOTION, p);
    touch_mouse_copy(SDL_MOUSEBUTTONDOWN, p);
  }
}

void FrontEnd::finger_move(SDL_FingerID id, engine::Vec2 p) {
  push(finger_event(SDL_FINGERMOTION, id, p, output_, ++time_ms_));
  if (!fingers_.empty() && fingers_.front() == id) touch_mouse_copy(SDL_MOUSEMOTION, p);
}

void FrontEnd::finger_up(SDL_FingerID id, engine::Vec2 p) {
  // Must be read before the erase, which can put another finger at the front.
  const bool first = !fingers_.empty() && fingers_.front() == id;
  std::erase(fingers_, id);
  push(finger_event(SDL_FINGERUP, id, p, output_, ++time_ms_));
  if (first) touch_mouse_copy(SDL_MOUSEBUTTONUP, p);
}

void FrontEnd::key(SDL_Keycode key, bool down, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.timestamp = ++time_ms_;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  push(e);
}

void FrontEnd::window_event(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.timestamp = ++time_ms_;
  e.window.event = id;
  push(e);
}

void FrontEnd::resize(engine::Vec2 output, float density) {
  // output_ stays as it is until the poll, so output_size() and the conversion of points use the
  // old size until then.
  next_output_ = output;
  next_density_ = density;
  window_event(SDL_WINDOWEVENT_SIZE_CHANGED);
}

}  // namespace game::soak
