/*
 * Turns pointer input into wanted angles and a wanted distance, and eases the camera toward both.
 * init seeds this state from the camera's placement; after that each late_update runs one of chord
 * zoom, orbit or idle, then applies the wheel. The position is worked out last, because it is the
 * target's position moved back along the rotation just eased.
 */
#include "game/characters/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/input.h"

namespace game {

namespace {

constexpr int kPrimaryButton = 0;
constexpr int kMiddleButton = 2;

// Unsigned angle between two directions, degrees (0..180).
float angle_between(engine::Vec3 a, engine::Vec3 b) {
  float len = a.length() * b.length();
  // A vector of no length has no direction; 0 is returned instead of dividing by zero.
  if (len < 1e-12f) return 0;
  // Rounding can push the cosine just past 1, where acos would give NaN.
  return std::acos(std::clamp(engine::dot(a, b) / len, -1.0f, 1.0f)) * engine::kRadToDeg;
}

// Normalised linear interpolation the short way round (q and -q are the
// same rotation; without the flip the blend could pass near zero).
engine::Quat nlerp(engine::Quat a, engine::Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  // A straight mix of two unit quaternions can be shorter than 1, so it is scaled back to a proper
  // rotation.
  return engine::normalized(
      engine::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

// Below min gives min, else above max gives max: defined even when the
// limits are authored the wrong way round.
float clamp_to(float v, float min, float max) {
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

}  // namespace

void OrbitCamera::describe(engine::TypeBuilder<OrbitCamera>& t) {
  t.field("target", &OrbitCamera::target)
      .field("targetOffset", &OrbitCamera::target_offset)
      .field("distance", &OrbitCamera::distance)
      .field("maxDistance", &OrbitCamera::max_distance)
      .field("minDistance", &OrbitCamera::min_distance)
      .field("xSpeed", &OrbitCamera::x_speed)
      .field("ySpeed", &OrbitCamera::y_speed)
      .field("yMinLimit", &OrbitCamera::y_min_limit)
      .field("yMaxLimit", &OrbitCamera::y_max_limit)
      .field("zoomRate", &OrbitCamera::zoom_rate)
      .field("zoomDampening", &OrbitCamera::zoom_dampening)
      .field("autoRotate", &OrbitCamera::auto_rotate)
      .operation("Init", &OrbitCamera::init);
}

void OrbitCamera::on_enable() { init(); }
void OrbitCamera::start() { init(); }

float OrbitCamera::clamp_angle(float angle, float min, float max) {
  // With limits of -80 and 80, 370 wraps to 10 and is kept, while 800 wraps once to 440 and ends
  // at 80.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return clamp_to(angle, min, max);
}

void OrbitCamera::init() {
  engine::Object& cam = object();
  const engine::Quat cam_rotation = cam.rotation();
  engine::Object* t = target.get();
  if (!t) {
    t = world().create_object(kTargetName);
    // Straight ahead at the set distance, so with no target_offset the position computed below is
    // the camera's own.
    t->set_position(cam.position() + cam_rotation.rotate({0, 0, 1}) * distance);
    // Kept in target, so the next init call finds this object instead of creating another.
    target = t->ref();
  }
  current_distance = desired_distance = distance;
  position = cam.position();
  rotation = current_rotation = desired_rotation = cam_rotation;
  x_deg = angle_between({1, 0, 0}, cam_rotation.rotate({1, 0, 0}));
  y_deg = angle_between({0, 1, 0}, cam_rotation.rotate({0, 1, 0}));
  position = t->position() - (rotation.rotate({0, 0, 1}) * current_distance + target_offset);
}

void OrbitCamera::late_update() {
  engine::Engine* engine = engine::Engine::current();
  if (!engine) return;
  const engine::Input& in = engine->input();
  const float mx = in.axis("Mouse X"), my = in.axis("Mouse Y"), sw = in.axis("Mouse ScrollWheel");

  // Tested first, so the chord wins when the primary button is down too; it leaves the rotation
  // alone.
  if (in.pointer_button(kMiddleButton) && in.key(engine::kKeyLeftAlt) && in.key(engine::kKeyLeftControl)) {
    zoom_chord(my);
  } else if (in.pointer_button(kPrimaryButton)) {
    orbit(mx, my);
  } else {
    idle();
  }

  // Scaled by the distance, so zooming is finer close up: a wheel value of 0.1 at rate 40 and
  // distance 5 takes off 0.4.
  desired_distance -= sw * kStep * static_cast<float>(zoom_rate) * std::fabs(desired_distance);
  desired_distance = clamp_to(desired_distance, min_distance, max_distance);
  // A dampening of 5 closes a tenth of the remaining gap per frame; the clamp stops large values
  // from overshooting.
  current_distance += (desired_distance - current_distance) * std::clamp(kStep * zoom_dampening, 0.0f, 1.0f);
  engine::Object* t = target.get();
  if (!t) return;
  position = t->position() - (rotation.rotate({0, 0, 1}) * current_distance + target_offset);
  object().set_position(position);
}

void OrbitCamera::zoom_chord(float mouse_y) {
  // A mouse_y of 1 at rate 40 and distance 5 takes off 0.5; late_update applies the distance
  // limits afterwards.
  desired_distance += (mouse_y * -kStep * static_cast<float>(zoom_rate) * 0.125f) * std::fabs(desired_distance);
}

void OrbitCamera::orbit(float mouse_x, float mouse_y) {
  // At speed 200 a mouse movement of 1 turns the view by 4 degrees.
  x_deg += mouse_x * x_speed * kStep;
  y_deg -= mouse_y * y_speed * kStep;
  y_deg = clamp_angle(y_deg, static_cast<float>(y_min_limit), static_cast<float>(y_max_limit));
  desired_rotation = engine::Quat::euler({y_deg, x_deg, 0});
  ease_rotation(kStep * zoom_dampening);
  // Restarts both the wait and the ramp, so circling has to build up again after a drag.
  idle_timer = 0;
  idle_smooth = 0;
}

void OrbitCamera::idle() {
  idle_timer += kStep;
  if (idle_timer > auto_rotate && auto_rotate > 0) {
    // The ramp first grows by 0.0001 and then a little faster each frame; at 1, an x_speed of 200
    // circles by 0.2 degrees per frame.
    idle_smooth = std::clamp(idle_smooth + (idle_smooth + kStep) * 0.005f, 0.0f, 1.0f);
    x_deg += idle_smooth * (x_speed * 0.001f);
  }
  y_deg = clamp_angle(y_deg, static_cast<float>(y_min_limit), static_cast<float>(y_max_limit));
  desired_rotation = engine::Quat::euler({y_deg, x_deg, 0});
  ease_rotation(kStep * zoom_dampening * 2);
}

void OrbitCamera::ease_rotation(float fraction) {
  // Read back from the object, so a rotation set elsewhere becomes the start of the easing.
  current_rotation = object().rotation();
  rotation = nlerp(current_rotation, desired_rotation, fraction);
  object().set_rotation(rotation);
}

}  // namespace game
