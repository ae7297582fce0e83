#pragma once
// What the platform tells the game about the player's hands this frame. The
// backend (SDL window, headless harness, control mode) writes it in the
// events phase; game code and the pointer system read it.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

// Key names the game uses.
inline constexpr std::string_view kKeyBack = "back";  // Escape, and the phone's back button
inline constexpr std::string_view kKeyLeftControl = "left_control";
inline constexpr std::string_view kKeyLeftAlt = "left_alt";

class Input {
 public:
  // Screen size in pixels; screen points run from the bottom-left corner.
  Vec2 screen_size{1920, 1080};

  // The primary pointer (mouse or first finger).
  Vec2 pointer_position{};  // screen pixels, y up
  bool pointer_held = false;

  // Called by backends.
  void begin_frame();  // clears this frame's edges and axes
  void set_pointer(Vec2 screen_position);
  void press_pointer(int button = 0);
  void release_pointer(int button = 0);
  void press_key(std::string_view name);
  void release_key(std::string_view name);
  void add_axis(std::string_view name, float amount);

  // Read by the game.
  bool pointer_pressed_this_frame() const { return pressed_; }
  bool pointer_released_this_frame() const { return released_; }
  bool pointer_button(int button) const;       // held
  bool pointer_button_down(int button) const;  // pressed this frame
  bool key(std::string_view name) const;       // held
  bool key_down(std::string_view name) const;  // pressed this frame
  bool key_up(std::string_view name) const;    // released this frame
  // "Mouse X", "Mouse Y" (pointer movement this frame, scaled as a mouse
  // axis: pixels x 0.1) and "Mouse ScrollWheel" (wheel steps x 0.1).
  float axis(std::string_view name) const;

 private:
  std::map<std::string, bool, std::less<>> held_, down_, up_;
  std::map<std::string, float, std::less<>> axes_;
  int buttons_held_ = 0, buttons_down_ = 0;
  bool pressed_ = false, released_ = false;
  bool have_pointer_ = false;
};

}  // namespace engine
