/*
 * Turns a camera around a target object with the mouse, zooms it, and lets it drift round by
 * itself after a while without input. Init takes the starting angles and distances from the
 * camera's pose; late_update then picks zoom, orbit or idle for the frame. Input changes the
 * desired values, and the current ones ease towards them. Rotation is settled before position,
 * because the position is worked out backwards from the target along the new view direction.
 */
#include "game/characters/smooth_camera_orbit.h"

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
  // A zero-length vector has no direction, and dividing by its length would give no usable angle.
  if (len < 1e-12f) return 0;
  // Rounding can push the cosine just past 1, where acos returns NaN; the clamp prevents it.
  return std::acos(std::clamp(engine::dot(a, b) / len, -1.0f, 1.0f)) * engine::kRadToDeg;
}

// Normalised linear interpolation the short way round (q and -q are the
// same rotation; without the flip the blend could pass near zero).
engine::Quat nlerp(engine::Quat a, engine::Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return engine::normalized(engine::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                         a.w + (b.w - a.w) * t});
}

// Below min gives min, else above max gives max: defined even when the
// limits are authored the wrong way round.
float clamp_to(float v, float min, float max) {
  // With min 80 and max -20, a value of 0 gives 80 and 100 gives -20; std::clamp is undefined for
  // such limits.
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

}  // namespace

void SmoothCameraOrbit::describe(engine::TypeBuilder<SmoothCameraOrbit>& t) {
  t.field("target", &SmoothCameraOrbit::target)
      .field("targetOffset", &SmoothCameraOrbit::targetOffset)
      .field("distance", &SmoothCameraOrbit::distance)
      .field("maxDistance", &SmoothCameraOrbit::maxDistance)
      .field("minDistance", &SmoothCameraOrbit::minDistance)
      .field("xSpeed", &SmoothCameraOrbit::xSpeed)
      .field("ySpeed", &SmoothCameraOrbit::ySpeed)
      .field("yMinLimit", &SmoothCameraOrbit::yMinLimit)
      .field("yMaxLimit", &SmoothCameraOrbit::yMaxLimit)
      .field("zoomRate", &SmoothCameraOrbit::zoomRate)
      .field("zoomDampening", &SmoothCameraOrbit::zoomDampening)
      .field("autoRotate", &SmoothCameraOrbit::autoRotate)
      .operation("Init", &SmoothCameraOrbit::Init);
}

void SmoothCameraOrbit::on_enable() { Init(); }
// Running Init a second time is harmless to the target: one made by the first call is found again
// and reused.
void SmoothCameraOrbit::start() { Init(); }

float SmoothCameraOrbit::ClampAngle(float angle, float min, float max) {
  // Takes off one turn at most: -400 becomes -40, while 800 becomes 440 and is then cut to max.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return clamp_to(angle, min, max);
}

void SmoothCameraOrbit::Init() {
  engine::Object& cam = object();
  const engine::Quat cam_rotation = cam.rotation();
  engine::Object* t = target.get();
  if (!t) {
    t = world().create_object(kTargetName);
    // Placed straight ahead at `distance`, so that with a zero targetOffset the camera's computed
    // position is the one it already has.
    t->set_position(cam.position() + cam_rotation.rotate({0, 0, 1}) * distance);
    target = t->ref();
  }
  // Current and desired start equal, so the zoom does not glide on the first frames.
  currentDistance = desiredDistance = distance;
  position = cam.position();
  rotation = currentRotation = desiredRotation = cam_rotation;
  xDeg = angle_between({1, 0, 0}, cam_rotation.rotate({1, 0, 0}));
  yDeg = angle_between({0, 1, 0}, cam_rotation.rotate({0, 1, 0}));
  // Stored only; the camera object itself is moved in late_update.
  position = t->position() - (rotation.rotate({0, 0, 1}) * currentDistance + targetOffset);
}

void SmoothCameraOrbit::late_update() {
  engine::Engine* engine = engine::Engine::current();
  if (!engine) return;
  const engine::Input& in = engine->input();
  const float mx = in.axis("Mouse X"), my = in.axis("Mouse Y"), sw = in.axis("Mouse ScrollWheel");

  // Tested before the primary button, so the full chord wins when both buttons are held.
  if (in.pointer_button(kMiddleButton) && in.key(engine::kKeyLeftAlt) && in.key(engine::kKeyLeftControl)) {
    zoom_chord(my);
  } else if (in.pointer_button(kPrimaryButton)) {
    orbit(mx, my);
  } else {
    idle();
  }

  // Scaled by the distance itself, so one wheel notch moves the camera further when it is far away
  // than when it is close.
  desiredDistance -= sw * kStep * static_cast<float>(zoomRate) * std::fabs(desiredDistance);
  desiredDistance = clamp_to(desiredDistance, minDistance, maxDistance);
  // Closes a fixed share of the gap each frame: at a share of 0.1, a gap of 10 shrinks to 9, then
  // 8.1. The clamp to 1 stops it overshooting.
  currentDistance += (desiredDistance - currentDistance) * std::clamp(kStep * zoomDampening, 0.0f, 1.0f);
  engine::Object* t = target.get();
  if (!t) return;
  position = t->position() - (rotation.rotate({0, 0, 1}) * currentDistance + targetOffset);
  object().set_position(position);
}

void SmoothCameraOrbit::zoom_chord(float mouse_y) {
  // Works at an eighth of the wheel's rate; late_update applies the distance limits afterwards.
  desiredDistance += (mouse_y * -kStep * static_cast<float>(zoomRate) * 0.125f) * std::fabs(desiredDistance);
}

void SmoothCameraOrbit::orbit(float mouse_x, float mouse_y) {
  xDeg += mouse_x * xSpeed * kStep;
  yDeg -= mouse_y * ySpeed * kStep;
  // Pitch is limited, while xDeg may grow without bound because whole turns give the same
  // rotation.
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  desiredRotation = engine::Quat::euler({yDeg, xDeg, 0});
  ease_rotation(kStep * zoomDampening);
  idleTimer = 0;
  idleSmooth = 0;
}

void SmoothCameraOrbit::idle() {
  idleTimer += kStep;
  // autoRotate is both the waiting time and the switch: zero or less turns the drift off.
  if (idleTimer > autoRotate && autoRotate > 0) {
    // Grows a little each frame up to 1, so the drift starts gently instead of with a jerk.
    idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005f, 0.0f, 1.0f);
    xDeg += idleSmooth * (xSpeed * 0.001f);
  }
  // Needed without any drag too, since Init sets yDeg without applying the limits.
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  desiredRotation = engine::Quat::euler({yDeg, xDeg, 0});
  ease_rotation(kStep * zoomDampening * 2);
}

void SmoothCameraOrbit::ease_rotation(float fraction) {
  // Starts from the object's actual rotation, so a turn made elsewhere is eased from, not jumped
  // over.
  currentRotation = object().rotation();
  rotation = nlerp(currentRotation, desiredRotation, fraction);
  object().set_rotation(rotation);
}

}  // namespace game
