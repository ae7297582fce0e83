#pragma once
// Tweens: a property of a scene object moved over time. A tween is bound to
// its target object and dies with it; a handle to a finished or killed tween
// does nothing.
//
//   tween_anchored_position(crabs, {0, -245}, 2).set_ease(Ease::Linear).on_complete([this] { arrived(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/sequence/easing.h"

namespace engine {

class Object;
class TweenRunner;

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenState {
  std::uint64_t id = 0;
  ObjectRef target;
  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  int loops = 1;  // -1: for ever
  LoopType loop_type = LoopType::Restart;
  bool paused = false;
  bool unscaled = false;
  bool fresh = true;     // made this frame: starts moving on the next one
  bool started = false;  // start values are taken when the delay is over
  bool killed = false;
  float elapsed = 0;  // time since the delay ended, over all loops
  float delay_left = 0;
  int loops_done = 0;
  // Takes the start values from the object (called once, when the tween starts).
  std::function<void(Object&)> capture;
  // Sets the property for eased progress p (0 = start, 1 = end) in loop `loop`.
  std::function<void(Object&, float p, int loop)> apply;
  std::function<void()> complete;
};

class Tween {
 public:
  Tween() = default;
  Tween(TweenRunner* runner, std::uint64_t id) : runner_(runner), id_(id) {}
  Tween& set_ease(Ease e);
  Tween& set_delay(float seconds);
  Tween& set_loops(int count, LoopType type = LoopType::Restart);
  Tween& set_unscaled(bool on = true);
  Tween& on_complete(std::function<void()> fn);
  void pause();
  void play();
  // Stops the tween where it is; with complete, jumps to the end and calls back.
  void kill(bool complete = false);
  bool active() const;
  bool playing() const;
  std::uint64_t id() const { return id_; }

 private:
  TweenState* state() const;
  TweenRunner* runner_ = nullptr;
  std::uint64_t id_ = 0;
};

class TweenRunner {
 public:
  Tween add(std::unique_ptr<TweenState> state);
  TweenState* find(std::uint64_t id);
  void begin_frame();
  void advance(float delta, float unscaled_delta);
  // Kills every tween of that object (without completing them).
  void kill_target(HandleId object);
  std::size_t size() const { return tweens_.size(); }

 private:
  void step(TweenState& t, float dt);
  std::vector<std::unique_ptr<TweenState>> tweens_;
  std::uint64_t next_id_ = 1;
};

// Tweens of the usual properties; the end values are where the tween goes.
Tween tween_anchored_position(Object& o, Vec2 to, float duration);
Tween tween_anchored_x(Object& o, float to, float duration);
Tween tween_anchored_y(Object& o, float to, float duration);
Tween tween_local_position(Object& o, Vec3 to, float duration);
Tween tween_local_x(Object& o, float to, float duration);
Tween tween_local_y(Object& o, float to, float duration);
Tween tween_local_z(Object& o, float to, float duration);
Tween tween_position(Object& o, Vec3 to, float duration);
Tween tween_scale(Object& o, Vec3 to, float duration);
Tween tween_scale(Object& o, float to, float duration);
Tween tween_size(Object& o, Vec2 to, float duration);
// Rotates to the given angles in degrees the shortest way, in world or local space.
Tween tween_rotation(Object& o, Vec3 to_degrees, float duration, bool world = true);
// Shakes the local rotation around where it is and ends where it began.
// strength in degrees per axis; vibrato: shakes per second; randomness in
// degrees (0-180) of how far each shake's direction may turn from the last.
Tween shake_rotation(Object& o, float duration, Vec3 strength = {0, 0, 90}, int vibrato = 10, float randomness = 90,
                     bool fade_out = true);

}  // namespace engine
