/*
 * Turns a component's fields into one tween in the world's runner. create() looks up the property
 * name to get a getter, a setter and an axis mask, copies the fields into a TweenState and keeps
 * the returned handle, through which play(), pause() and restart() act. The created_ flag records
 * that create() has been tried, so a call that comes before start() is not followed by a second
 * tween. Fields are read at creation, so a later change to them shows only after restart().
 */
#include "engine/sequence/authored_tween.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/sequence/easing.h"

namespace engine {

namespace {

// How one property is read and written, as a Vec3 of which only the axes
// in `axes` belong to the tween.
struct Property {
  std::function<Vec3(const Object&)> get;
  std::function<void(Object&, Vec3)> set;
  // A non-zero component marks an axis the tween writes; merged() tests it and never multiplies by
  // it.
  Vec3 axes{1, 1, 1};
};

Property local_position(Vec3 axes) {
  return {[](const Object& o) { return o.local_position(); }, [](Object& o, Vec3 v) { o.set_local_position(v); }, axes};
}

Property anchored_position(Vec3 axes) {
  // The 2D position is widened to a Vec3 so that both kinds of property share one signature; xy()
  // drops z again on writing.
  return {[](const Object& o) { return Vec3(o.anchored_position()); },
          [](Object& o, Vec3 v) { o.set_anchored_position(v.xy()); }, axes};
}

// Returns false for an unknown name and leaves `out` as it was. Scale and rotation give no mask,
// so they keep the default of all three axes.
bool property_named(std::string_view name, Property& out) {
  if (name == "local_position")
    out = local_position({1, 1, 1});
  else if (name == "local_x")
    out = local_position({1, 0, 0});
  else if (name == "local_y")
    out = local_position({0, 1, 0});
  else if (name == "local_z")
    out = local_position({0, 0, 1});
  else if (name == "anchored_position")
    out = anchored_position({1, 1, 0});
  else if (name == "anchored_x")
    out = anchored_position({1, 0, 0});
  else if (name == "anchored_y")
    out = anchored_position({0, 1, 0});
  else if (name == "scale")
    out = {[](const Object& o) { return o.local_scale(); }, [](Object& o, Vec3 v) { o.set_local_scale(v); }};
  else if (name == "rotation")
    out = {[](const Object& o) { return o.local_euler(); }, [](Object& o, Vec3 v) { o.set_local_euler(v); }};
  else
    return false;
  return true;
}

// An unknown name falls back to Restart without a warning.
LoopType loop_type_named(std::string_view name) {
  if (name == "yoyo") return LoopType::Yoyo;
  if (name == "incremental") return LoopType::Incremental;
  return LoopType::Restart;
}

// The tween's axes of `value` over what the object has now on the others.
Vec3 merged(Vec3 now, Vec3 value, Vec3 axes) {
  // With now (5, 7, 0), value (40, 0, 0) and axes (1, 0, 0) the result is (40, 7, 0).
  return {axes.x != 0 ? value.x : now.x, axes.y != 0 ? value.y : now.y, axes.z != 0 ? value.z : now.z};
}

}  // namespace

void AuthoredTween::describe(TypeBuilder<AuthoredTween>& t) {
  t.field("property", &AuthoredTween::property)
      .field("to", &AuthoredTween::to)
      .field("relative", &AuthoredTween::relative)
      .field("use_from", &AuthoredTween::use_from)
      .field("from", &AuthoredTween::from)
      .field("duration", &AuthoredTween::duration)
      .field("ease", &AuthoredTween::ease)
      .field("loops", &AuthoredTween::loops)
      .field("loop_type", &AuthoredTween::loop_type)
      .field("delay", &AuthoredTween::delay)
      .field("autoplay", &AuthoredTween::autoplay);
  t.operation("play", &AuthoredTween::play)
      .operation("pause", &AuthoredTween::pause)
      .operation("restart", &AuthoredTween::restart);
}

void AuthoredTween::start() {
  // If play() or pause() came first, the tween exists and keeps the state they gave it.
  if (!created_) create(!autoplay);
}

void AuthoredTween::on_destroy() { tween_.kill(); }

void AuthoredTween::play() {
  if (!created_)
    create(false);
  else
    tween_.play();
}

void AuthoredTween::pause() {
  if (!created_)
    create(true);
  else
    tween_.pause();
}

void AuthoredTween::restart() {
  // The old tween is ended before a new one is made, so two never write the same property.
  tween_.kill();
  created_ = false;
  create(false);
}

bool AuthoredTween::is_playing() const { return tween_.playing(); }
// Also true after create() failed to find the property, since there is no active tween then.
bool AuthoredTween::is_complete() const { return created_ && !tween_.active(); }

void AuthoredTween::create(bool paused) {
  // Set before the name is looked up, so a bad property is reported once and not at each play();
  // restart() tries again.
  created_ = true;
  Property prop;
  if (!property_named(property, prop)) {
    log().warning("AuthoredTween on " + object().path() + ": nothing called \"" + property + "\" to move");
    return;
  }
  struct Span {
    Vec3 start, end;
  };
  // Shared by the two callbacks below: capture fills it and apply reads it.
  auto span = std::make_shared<Span>();
  auto state = std::make_unique<TweenState>();
  state->target = ObjectRef(&object());
  state->duration = std::max(0.0f, duration);
  state->delay = std::max(0.0f, delay);
  state->ease = ease_from_name(ease).value_or(kDefaultEase);
  // 0 becomes 1, -5 becomes -1 (for ever) and 3 stays 3.
  state->loops = loops == 0 ? 1 : std::max(-1, loops);
  // A zero-length tween that loops for ever would spin without end.
  if (state->loops < 0 && state->duration <= 0) state->loops = 1;
  state->loop_type = loop_type_named(loop_type);
  state->paused = paused;
  // The fields are copied into the lambda, so it needs nothing from this component when the runner
  // calls it, after the delay.
  state->capture = [span, prop, use_from = use_from, from = from, to = to, relative = relative](Object& o) {
    span->start = use_from ? from : prop.get(o);
    span->end = relative ? span->start + to : to;
  };
  state->apply = [span, prop](Object& o, float p, int loop) {
    Vec3 step = span->end - span->start;
    // From 0 to 40, loop 2 at p 0.5 gives 0 + 80 + 20 = 100.
    Vec3 value = span->start + step * static_cast<float>(loop) + step * p;
    // The object is read again on each step, so the unmasked axes keep whatever other code has
    // set.
    prop.set(o, merged(prop.get(o), value, prop.axes));
  };
  tween_ = world().tweens().add(std::move(state));
}

void AuthoredTween::play_all(Object* o) {
  if (!o) return;
  // Destroyed components are passed over, so play() cannot make a new tween for one.
  for (Component* c : o->components())
    if (auto* t = dynamic_cast<AuthoredTween*>(c); t && !t->destroyed()) t->play();
}

void AuthoredTween::pause_all(Object* o) {
  if (!o) return;
  for (Component* c : o->components())
    if (auto* t = dynamic_cast<AuthoredTween*>(c); t && !t->destroyed()) t->pause();
}

}  // namespace engine
