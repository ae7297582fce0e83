#pragma once
// Stands in for the window layer: the soak queues the SDL events a real
// window would receive (mouse, fingers with the mouse copies SDL adds for
// the first one, wheel, keys, focus changes, resizes) and each frame they go
// through the same InputMapper the window uses, so the game hears exactly
// what the real front end would tell it.
#include <SDL.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/sdl/input_mapper.h"

namespace engine {
class Engine;
}

namespace game::soak {

class FrontEnd {
 public:
  // Becomes the engine's event source; the engine must outlive its use.
  void attach(engine::Engine& engine);

  // Output size in pixels; the window's own coordinates are these divided
  // by `density` (2 on a high-density screen).
  void set_size(engine::Vec2 output, float density = 1);
  engine::Vec2 output_size() const { return output_; }

  // Points are screen pixels, y up from the bottom, as the game's Input has them.
  void mouse_move(engine::Vec2 p);
  void mouse_button(engine::Vec2 p, Uint8 button, bool down);
  void wheel(float steps);
  // A finger at `p`. SDL copies the first finger down as mouse events
  // marked SDL_TOUCH_MOUSEID; those copies are queued too.
  void finger_down(SDL_FingerID id, engine::Vec2 p);
  void finger_move(SDL_FingerID id, engine::Vec2 p);
  void finger_up(SDL_FingerID id, engine::Vec2 p);
  void key(SDL_Keycode key, bool down, bool repeat = false);
  void window_event(SDL_WindowEventID id);
  // The window changes size: the new output size is read on the next frame.
  void resize(engine::Vec2 output, float density = 1);

  // Fingers currently down, first one first.
  const std::vector<SDL_FingerID>& fingers() const { return fingers_; }
  // Set by focus changes; the soak pauses the game's audio as the app does.
  bool background() const { return background_; }

 private:
  void poll(engine::Input& input);
  void push(const SDL_Event& e) { queue_.push_back(e); }
  void touch_mouse_copy(Uint32 type, engine::Vec2 p);
  void sizes_to(engine::Input& input);
  float wx(engine::Vec2 p) const { return p.x / density_; }
  float wy(engine::Vec2 p) const { return (output_.y - p.y) / density_; }

  engine::InputMapper mapper_;
  std::vector<SDL_Event> queue_;
  std::vector<SDL_FingerID> fingers_;
  engine::Vec2 output_{1920, 1080};
  float density_ = 1;
  engine::Vec2 next_output_{1920, 1080};  // what a resize turns the window into
  float next_density_ = 1;
  bool background_ = false;
  Uint32 time_ms_ = 0;
};

}  // namespace game::soak
