#pragma once
// SDL events to the game's Input: mouse and the first finger drive the one
// primary pointer (in output pixels, y up from the bottom), keys by name,
// the wheel as an axis. App-level events come back as flags for the window.
#include <optional>

#include <SDL.h>

#include "engine/core/math.h"
#include "engine/ui/input.h"

namespace engine {

struct EventEffects {
  bool quit = false;
  std::optional<bool> background;  // set when the app went to (true) or came back from (false) the background
  bool toggle_fullscreen = false;
  bool resized = false;  // re-read the output size
};

class InputMapper {
 public:
  // Sizes of the window in its own coordinates (mouse events) and of the
  // output in pixels; they differ on high-density screens.
  void set_sizes(Vec2 window_size, Vec2 output_size) {
    window_size_ = window_size;
    output_size_ = output_size;
  }

  EventEffects handle(const SDL_Event& event, Input& input);

 private:
  // One kind of event each: the app's and the window's, the mouse, a
  // finger, a key. False when the event is not of that kind.
  static bool app_event(const SDL_Event& event, EventEffects& effects);
  bool mouse_event(const SDL_Event& event, Input& input) const;
  bool finger_event(const SDL_Event& event, Input& input);
  static bool key_event(const SDL_Event& event, Input& input, EventEffects& effects);

  Vec2 from_window(float x, float y) const;
  Vec2 from_normalised(float x, float y) const;

  Vec2 window_size_{1, 1}, output_size_{1, 1};
  std::optional<SDL_FingerID> finger_;  // the finger that is the pointer
};

}  // namespace engine
