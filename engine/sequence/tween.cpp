/*
 * Advances tweens frame by frame. The makers build a TweenState from a capture function, which
 * reads the start value, and an apply function, which writes the value for a given progress; the
 * runner owns the states, and Tween handles look them up by id. advance() counts down the delay,
 * captures once, then applies eased progress. Finished or killed tweens are only marked, and are
 * freed at the end of advance(). Tweens still marked fresh are skipped, so begin_frame() must come
 * before advance() for them to move.
 */
#include "engine/sequence/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/random.h"

namespace engine {

// ---- handle ----

TweenState* Tween::state() const { return runner_ ? runner_->find(id_) : nullptr; }

// On an ended or empty handle the setters do nothing but still return the handle, so a chain of
// calls stays valid.
Tween& Tween::set_ease(Ease e) {
  if (auto* s = state()) s->ease = e;
  return *this;
}
Tween& Tween::set_delay(float seconds) {
  // add() has already copied the delay into delay_left, which is what step() counts down, so both
  // must change.
  if (auto* s = state()) s->delay = s->delay_left = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::set_loops(int count, LoopType type) {
  if (auto* s = state()) {
    // Zero would make step() finish at once with a last loop of -1; a negative count runs for
    // ever.
    s->loops = count == 0 ? 1 : count;
    s->loop_type = type;
  }
  return *this;
}
Tween& Tween::set_unscaled(bool on) {
  if (auto* s = state()) s->unscaled = on;
  return *this;
}
Tween& Tween::on_complete(std::function<void()> fn) {
  if (auto* s = state()) s->complete = std::move(fn);
  return *this;
}
void Tween::pause() {
  // A paused tween is not stepped at all, so its delay stops counting too.
  if (auto* s = state()) s->paused = true;
}
void Tween::play() {
  if (auto* s = state()) s->paused = false;
}
bool Tween::active() const { return state() != nullptr; }
bool Tween::playing() const {
  auto* s = state();
  return s && !s->paused;
}

// Marks the tween first, so the handle is already inactive when the callback runs. Without
// `complete` the object is left where it is and no callback is made.
void Tween::kill(bool complete) {
  auto* s = state();
  if (!s) return;
  s->killed = true;
  if (!complete) return;
  if (Object* o = s->target.get()) {
    // A tween killed during its delay has no start value yet, and apply needs one.
    if (!s->started && s->capture) s->capture(*o);
    if (s->apply) s->apply(*o, ease(s->ease, 1.0f), std::max(0, s->loops - 1));
  }
  // Runs even when the target is gone. The function is moved out of the state before it is called.
  if (auto cb = std::move(s->complete)) cb();
}

// ---- runner ----

Tween TweenRunner::add(std::unique_ptr<TweenState> state) {
  // Ids only count up, so an old handle does not reach a tween added later.
  state->id = next_id_++;
  state->delay_left = state->delay;
  std::uint64_t id = state->id;
  tweens_.push_back(std::move(state));
  return Tween(this, id);
}

TweenState* TweenRunner::find(std::uint64_t id) {
  // A killed tween may stay in the list until advance() ends, but counts as gone here.
  for (auto& t : tweens_)
    if (t->id == id && !t->killed) return t.get();
  return nullptr;
}

void TweenRunner::begin_frame() {
  for (auto& t : tweens_) t->fresh = false;
}

void TweenRunner::kill_target(HandleId object) {
  // Only marks, so the list keeps its shape if this is called while advance() walks it. No
  // completion callback runs.
  for (auto& t : tweens_)
    if (t->target.id() == object) t->killed = true;
}

void TweenRunner::step(TweenState& t, float dt) {
  Object* o = t.target.get();
  // A tween whose object is gone ends without its completion callback.
  if (!o) {
    t.killed = true;
    return;
  }
  if (t.delay_left > 0) {
    t.delay_left -= dt;
    if (t.delay_left > 1e-5f) return;
    // Time left over from the delay goes into the motion: with 0.01 s left and a 0.016 s frame,
    // the tween starts 0.006 s in.
    dt = std::max(0.0f, -t.delay_left);
    t.delay_left = 0;
  }
  if (!t.started) {
    t.started = true;
    // Done after the delay, so the start is where the object is when motion begins, not when the
    // tween was made.
    if (t.capture) t.capture(*o);
  }
  t.elapsed += dt;
  // Keeps the divisions below defined for a zero duration.
  float d = std::max(t.duration, 1e-6f);
  // Frame lengths summed in floats fall a hair short of round times; a
  // 2 s tween must end on the frame that reaches 2 s.
  constexpr float kEpsilon = 1e-5f;
  // The number of whole passes done: 3.5 s into a 1 s tween gives loop 3, and local becomes 0.5.
  int loop = static_cast<int>(std::floor((t.elapsed + kEpsilon) / d));
  bool finished = t.loops >= 0 && loop >= t.loops;
  float local;
  if (finished) {
    // A long frame may run past the end; the last pass is applied at full progress and the extra
    // time is dropped.
    loop = t.loops - 1;
    local = 1.0f;
  } else {
    // The tolerance can count a pass slightly early, which makes this difference negative; the
    // clamp brings it back to 0.
    local = std::clamp((t.elapsed - static_cast<float>(loop) * d) / d, 0.0f, 1.0f);
  }
  float p = local;
  // Odd passes run backwards, so 0.25 becomes 0.75, and a yoyo of two loops ends where it started.
  if (t.loop_type == LoopType::Yoyo && loop % 2 == 1) p = 1.0f - local;
  t.apply(*o, ease(t.ease, p), t.loop_type == LoopType::Incremental ? loop : 0);
  if (finished) {
    // Marked before the callback, which therefore sees the tween as no longer active.
    t.killed = true;
    if (auto cb = std::move(t.complete)) cb();
  }
}

void TweenRunner::advance(float delta, float unscaled_delta) {
  // Completion callbacks may add tweens; those wait for the next frame.
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    // The state has its own allocation, so this pointer stays valid if a callback adds a tween and
    // the list's storage moves.
    TweenState* t = tweens_[i].get();
    // Also catches tweens killed earlier in this same pass by another tween's callback.
    if (t->killed || t->paused || t->fresh) continue;
    step(*t, t->unscaled ? unscaled_delta : delta);
  }
  // Erasing inside the loop would shift the indexes and skip tweens.
  std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& t) { return t->killed; });
}

// ---- makers ----

namespace {

// Hands the state to the runner of the object's own world; easing, loops and delay can then be set
// through the returned handle.
Tween make(Object& o, float duration, std::function<void(Object&)> capture,
           std::function<void(Object&, float, int)> apply) {
  auto s = std::make_unique<TweenState>();
  s->target = ObjectRef(&o);
  s->duration = std::max(0.0f, duration);
  s->capture = std::move(capture);
  s->apply = std::move(apply);
  return o.world().tweens().add(std::move(s));
}

// A value tween between the captured start and `to`; Incremental loops carry on from the end.
template <class V, class Get, class Set>
Tween value_tween(Object& o, V to, float duration, Get get, Set set) {
  // Shared because capture and apply are stored as separate functions.
  auto from = std::make_shared<V>();
  return make(
      o, duration, [from, get](Object& obj) { *from = get(obj); },
      [from, to, set](Object& obj, float p, int loop) {
        // From 10 to 30 the step is 20, so loop 2 at p 0.5 gives 10 + 40 + 10 = 60.
        V step = to - *from;
        set(obj, *from + step * static_cast<float>(loop) + step * p);
      });
}

}  // namespace

Tween tween_anchored_position(Object& o, Vec2 to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.anchored_position(); },
      [](Object& x, Vec2 v) { x.set_anchored_position(v); });
}
Tween tween_anchored_x(Object& o, float to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.anchored_position().x; },
      [](Object& x, float v) {
        // y is read again at each step, so a tween on y can run at the same time.
        x.set_anchored_position({v, x.anchored_position().y});
      });
}
Tween tween_anchored_y(Object& o, float to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.anchored_position().y; },
      [](Object& x, float v) {
        x.set_anchored_position({x.anchored_position().x, v});
      });
}
Tween tween_local_position(Object& o, Vec3 to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.local_position(); },
      [](Object& x, Vec3 v) { x.set_local_position(v); });
}
Tween tween_local_x(Object& o, float to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.local_position().x; },
      [](Object& x, float v) {
        // Only x is replaced; the other axes are taken as they are now.
        Vec3 p = x.local_position();
        x.set_local_position({v, p.y, p.z});
      });
}
Tween tween_local_y(Object& o, float to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.local_position().y; },
      [](Object& x, float v) {
        Vec3 p = x.local_position();
        x.set_local_position({p.x, v, p.z});
      });
}
Tween tween_local_z(Object& o, float to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.local_position().z; },
      [](Object& x, float v) {
        Vec3 p = x.local_position();
        x.set_local_position({p.x, p.y, v});
      });
}
Tween tween_position(Object& o, Vec3 to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.position(); }, [](Object& x, Vec3 v) { x.set_position(v); });
}
Tween tween_scale(Object& o, Vec3 to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.local_scale(); }, [](Object& x, Vec3 v) { x.set_local_scale(v); });
}
// Each axis starts from its own scale: (1, 2, 1) going to 3 moves by 2, 1 and 2.
Tween tween_scale(Object& o, float to, float duration) { return tween_scale(o, Vec3{to, to, to}, duration); }
Tween tween_size(Object& o, Vec2 to, float duration) {
  return value_tween(
      o, to, duration, [](Object& x) { return x.size_delta(); }, [](Object& x, Vec2 v) { x.set_size_delta(v); });
}

// Works from a per-axis difference given by delta_angle, fixed at capture, instead of the plain
// subtraction in value_tween. `world` selects the angles both read and written, so the two lambdas
// must agree on it.
Tween tween_rotation(Object& o, Vec3 to, float duration, bool world) {
  struct Span {
    Vec3 from, delta;
  };
  auto span = std::make_shared<Span>();
  return make(
      o, duration,
      [span, to, world](Object& x) {
        Vec3 from = world ? x.euler() : x.local_euler();
        span->from = from;
        span->delta = {delta_angle(from.x, to.x), delta_angle(from.y, to.y), delta_angle(from.z, to.z)};
      },
      [span, world](Object& x, float p, int loop) {
        // With a difference of 90, loop 1 at p 0.5 stands 135 degrees from the start.
        Vec3 e = span->from + span->delta * (static_cast<float>(loop) + p);
        if (world)
          x.set_euler(e);
        else
          x.set_local_euler(e);
      });
}

// Prepares a list of rotation offsets at capture, then moves from one to the next and ends on the
// original rotation.
Tween shake_rotation(Object& o, float duration, Vec3 strength, int vibrato, float randomness, bool fade_out) {
  struct Shake {
    Quat origin;
    std::vector<Vec3> offsets;  // one per shake, the last one zero
  };
  auto shake = std::make_shared<Shake>();
  // `vibrato` is shakes per second: 10 over 0.5 s gives 5. At least two are needed, one real
  // offset and the closing zero, which also keeps the division by count - 1 defined.
  int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(1, vibrato)) * duration)));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  Tween t = make(
      o, duration,
      [shake, count, strength, randomness, fade_out](Object& x) {
        shake->origin = x.local_rotation();
        shake->offsets.clear();
        float angle = random().range_float(0, 360);
        for (int i = 0; i < count - 1; ++i) {
          // With a count of 5 and fading on, the offsets are scaled by 1, 0.75, 0.5 and 0.25.
          float f = fade_out ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
          // Each shake turns half a circle, give or take `randomness`, so it swings roughly
          // opposite to the last.
          if (i > 0) angle = angle - 180 + random().range_float(-randomness, randomness);
          float c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
          shake->offsets.push_back(Vec3{strength.x * c, strength.y * s, strength.z * (i % 2 ? -c : c)} * f);
        }
        shake->offsets.push_back({});
      },
      [shake](Object& x, float p, int) {
        const auto& offs = shake->offsets;
        // With 5 offsets, p 0.3 gives position 1.5, halfway between offsets 0 and 1.
        float pos = p * static_cast<float>(offs.size());
        // At p = 1 the position equals the size, one past the last index.
        int i = std::min(static_cast<int>(pos), static_cast<int>(offs.size()) - 1);
        float f = pos - static_cast<float>(i);
        Vec3 a = i == 0 ? Vec3{} : offs[i - 1];
        Vec3 e = lerp(a, offs[i], std::clamp(f, 0.0f, 1.0f));
        if (p >= 1.0f) e = {};
        // Applied to the captured rotation and not the current one, so offsets do not add up over
        // frames.
        x.set_local_rotation(shake->origin * Quat::euler(e));
      });
  t.set_ease(Ease::Linear);  // the shake itself is shaped by its offsets
  return t;
}

}  // namespace engine
