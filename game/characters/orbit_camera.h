#pragma once
// Turns the object it sits on (a camera) into a viewer orbiting a target:
// dragging with the primary button orbits, the wheel zooms, Control+Alt with
// the middle button zooms by dragging, and after a short idle time it starts
// to circle slowly by itself. Rotation and distance ease toward their wanted
// values each frame. The step counts 0.02 per frame instead of reading the
// frame time, so every speed is per frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class OrbitCamera : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<OrbitCamera>& t);

  // The name of the target made when content gives none.
  static constexpr const char* kTargetName = "Cam Target";
  // What one frame counts for, in place of the frame time.
  static constexpr float kStep = 0.02f;

  // Settings, filled by content.
  engine::ObjectRef target;
  engine::Vec3 target_offset{0, 0, 0};
  float distance = 5.0f;
  float max_distance = 20.0f;
  float min_distance = 0.6f;
  float x_speed = 200.0f;
  float y_speed = 200.0f;
  int y_min_limit = -80;
  int y_max_limit = 80;
  int zoom_rate = 40;
  float zoom_dampening = 5.0f;
  float auto_rotate = 1.0f;  // idle time before circling starts; 0 or less: never

  // Working state (content does not set it).
  float x_deg = 0;  // yaw, never wrapped
  float y_deg = 0;  // pitch
  float current_distance = 0;
  float desired_distance = 0;
  engine::Quat current_rotation{};
  engine::Quat desired_rotation{};
  engine::Quat rotation{};
  engine::Vec3 position{};
  float idle_timer = 0;
  float idle_smooth = 0;  // 0..1 ramp of the circling speed

  // Reads the start placement from the camera; makes the target if needed.
  void init();
  // One wrap each way at most, then clamped to min..max.
  static float clamp_angle(float angle, float min, float max);

  void on_enable() override;
  void start() override;
  void late_update() override;

 private:
  void zoom_chord(float mouse_y);
  void orbit(float mouse_x, float mouse_y);
  void idle();
  // Eases the camera's rotation toward the wanted one by `fraction`.
  void ease_rotation(float fraction);
};

}  // namespace game
