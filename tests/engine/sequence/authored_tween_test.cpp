/*
 * Steps small worlds frame by frame and checks where a tween component has moved its object's
 * transform, at frame counts worked out by hand. A helper builds an object with a known start,
 * another adds a one-second linear tween, and a test changes the public fields it cares about
 * before the first step. With autoplay, the first frame only starts the tween and movement is
 * counted from the next, hence the "1 +" in many frame counts. After a call to play() there is no
 * such extra frame. The last test builds its objects from JSON content and also looks for a
 * warning in the log.
 */
#include "engine/sequence/authored_tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/scene/content_loader.h"
#include "engine/sequence/sequence_types.h"

namespace engine {
namespace {

// Sixty steps make one second, so the tests turn times into frame counts: 30 frames is half of a
// one-second tween.
constexpr float kFrame = 1.0f / 60;

void frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.step(kFrame);
}

// An object with a rectangle at (10, 20), local position equal to it, scale 1.
Object* make_target(World& w) {
  Object* o = w.create_object("layer");
  o->add_rect();
  // The start is not zero and differs between x and y, so a tween that began from zero or wrote
  // the wrong axis would miss the expected numbers.
  o->set_anchored_position({10, 20});
  return o;
}

// The fields are filled in after the component has been added, which works because they are not
// read before the first step or play(). Linear easing keeps the expected values plain proportions
// of the distance.
AuthoredTween* add_tween(Object* o, std::string property, Vec3 to, float duration = 1) {
  auto* t = o->add_component<AuthoredTween>();
  t->property = std::move(property);
  t->to = to;
  t->duration = duration;
  t->ease = "linear";
  return t;
}

Vec3 read(const Object& o, const std::string& property) {
  if (property == "scale") return o.local_scale();
  if (property == "rotation") return o.local_euler();
  // The prefix matches anchored_position, anchored_x and anchored_y alike. The local_* names fall
  // through to the whole local position, so a single-axis case also shows whether the other axes
  // stayed put.
  if (property.rfind("anchored", 0) == 0) return Vec3(o.anchored_position());
  return o.local_position();
}

void expect_near(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-2) << what;
  EXPECT_NEAR(got.y, want.y, 1e-2) << what;
  EXPECT_NEAR(got.z, want.z, 1e-2) << what;
}

struct PropertyCase {
  std::string property;
  // The end value, or the distance to add to the start when relative is set.
  Vec3 to;
  bool relative;
  bool use_from;
  Vec3 from;
  // Absolute values in both modes. For a relative anchored_y of 60 from 20, half is 50 and end is
  // 80.
  Vec3 half, end;
};

// Each moves for one second, linear; the first frame makes it, the next 30 are half of it.
TEST(AuthoredTween, MovesEachPropertyFromItsStartToItsEnd) {
  // The 999 entries sit on axes the property does not name, so they would show up in the result if
  // the tween used them. The anchored_x row sets its own start: from 100 to -100 it passes 0 at
  // half time, whatever the object's x was before.
  const std::vector<PropertyCase> cases = {
      {"local_position", {110, -80, 4}, false, false, {}, {60, -30, 2}, {110, -80, 4}},
      {"local_x", {50, 999, 999}, false, false, {}, {30, 20, 0}, {50, 20, 0}},
      {"local_y", {999, -40, 999}, false, false, {}, {10, -10, 0}, {10, -40, 0}},
      {"local_z", {0, 0, 8}, true, false, {}, {10, 20, 4}, {10, 20, 8}},
      {"anchored_position", {100, -50, 0}, true, false, {}, {60, -5, 0}, {110, -30, 0}},
      {"anchored_x", {-100, 0, 0}, false, true, {100, 0, 0}, {0, 20, 0}, {-100, 20, 0}},
      {"anchored_y", {0, 60, 0}, true, false, {}, {10, 50, 0}, {10, 80, 0}},
      {"scale", {2, 3, 1}, false, false, {}, {1.5f, 2, 1}, {2, 3, 1}},
      {"rotation", {0, 0, 90}, false, false, {}, {0, 0, 45}, {0, 0, 90}},
  };
  for (const PropertyCase& c : cases) {
    // A new world for each case keeps one row's tween from touching the next.
    World w;
    Object* o = make_target(w);
    AuthoredTween* t = add_tween(o, c.property, c.to);
    t->relative = c.relative;
    t->use_from = c.use_from;
    t->from = c.from;
    frames(w, 1 + 30);
    expect_near(read(*o, c.property), c.half, c.property + " at half time");
    EXPECT_TRUE(t->is_playing()) << c.property;
    frames(w, 30);
    expect_near(read(*o, c.property), c.end, c.property + " at the end");
    EXPECT_TRUE(t->is_complete()) << c.property;
  }
}

TEST(AuthoredTween, OneAxisLeavesTheOthersToCode) {
  World w;
  Object* o = make_target(w);
  AuthoredTween* t = add_tween(o, "local_x", {40, 0, 0});
  // Endless, so the tween is still writing x on every frame of the loop below.
  t->loops = -1;
  t->loop_type = "yoyo";
  frames(w, 1);
  for (int i = 0; i < 45; ++i) {
    // Passes the tween's own x back unchanged and sets a new y before each step. The last pass
    // writes 20 + 44 = 64, which the step must leave alone.
    o->set_local_position({o->local_position().x, 20.0f + static_cast<float>(i), 0});
    w.step(kFrame);
  }
  EXPECT_NEAR(o->local_position().x, 32.5f, 1e-2);  // 45 frames into a 60-frame sweep 10 -> 40
  EXPECT_NEAR(o->local_position().y, 64, 1e-3);     // only code moved y
}

struct LoopCase {
  std::string loop_type;
  int loops;
  // Counted after the first frame, which only starts the tween.
  int frames_after_start;
  float x;
};

TEST(AuthoredTween, LoopsRestartSwingOrAddUp) {
  // local_x by +10 from 10, one second per loop.
  const std::vector<LoopCase> cases = {
      {"restart", 3, 90, 15},            // half into the second loop
      {"restart", 3, 180, 20},           // done: ends on the end value
      {"yoyo", 2, 60, 20},               // at the far end
      {"yoyo", 2, 90, 15},               // halfway back
      {"yoyo", 2, 120, 10},              // back where it began
      {"incremental", 3, 150, 35},       // two loops added, half of the third
      {"incremental", 3, 240, 40},       // done after three
      {"restart", -1, 60 * 5 + 30, 15},  // for ever
      {"bouncy", 2, 90, 15},             // an unknown loop type restarts
  };
  for (const LoopCase& c : cases) {
    World w;
    Object* o = make_target(w);
    AuthoredTween* t = add_tween(o, "local_x", {10, 0, 0});
    // One loop spans 10 to 20. After 150 frames an incremental tween has done two and a half
    // loops: 10 + 2 * 10 + 5 = 35.
    t->relative = true;
    t->loops = c.loops;
    t->loop_type = c.loop_type;
    frames(w, 1 + c.frames_after_start);
    EXPECT_NEAR(o->local_position().x, c.x, 1e-2)
        << c.loop_type << " x" << c.loops << " after " << c.frames_after_start;
  }
}

TEST(AuthoredTween, PauseHoldsItAndPlayGoesOnFromThere) {
  World w;
  Object* o = make_target(w);
  AuthoredTween* t = add_tween(o, "local_x", {70, 0, 0});  // 10 -> 70 in 1 s
  frames(w, 1 + 30);
  t->pause();
  EXPECT_FALSE(t->is_playing());
  // Two seconds of pause is longer than the whole tween, so a clock that kept running would have
  // carried x to 70.
  frames(w, 120);
  EXPECT_NEAR(o->local_position().x, 40, 1e-3);
  t->play();
  // Fifteen frames are a quarter of the 60-unit distance: 40 + 15 = 55.
  frames(w, 15);
  EXPECT_NEAR(o->local_position().x, 55, 1e-3);
  frames(w, 15);
  EXPECT_NEAR(o->local_position().x, 70, 1e-3);
}

TEST(AuthoredTween, WithoutAutoplayItWaitsForPlay) {
  World w;
  Object* o = make_target(w);
  AuthoredTween* t = add_tween(o, "local_x", {70, 0, 0});
  t->autoplay = false;
  frames(w, 60);
  EXPECT_FLOAT_EQ(o->local_position().x, 10);
  EXPECT_FALSE(t->is_playing());
  o->set_local_position({30, 20, 0});  // it starts from wherever it is when it first moves
  t->play();
  // Counted from play() with no extra frame. The start is the 30 set just above, so half of the
  // way to 70 is 50.
  frames(w, 30);
  EXPECT_NEAR(o->local_position().x, 50, 1e-3);
}

TEST(AuthoredTween, PlayedOrPausedBeforeItsStartMakesOneTween) {
  // A layer that is shown and played in the same moment: its start comes
  // later and must not add a second tween running on top.
  World w;
  Object* group = w.create_object("group");
  // The parent is hidden before the tween is added, so the component's start has to wait until the
  // group is shown.
  group->set_active(false);
  Object* o = make_target(w);
  o->set_parent(group, false);
  AuthoredTween* t = add_tween(o, "local_x", {70, 0, 0});
  group->set_active(true);
  // Called before any frame has run. The 30 frames below bring x to 40, so movement is counted
  // from here and not from the later start.
  t->play();
  frames(w, 30);
  EXPECT_NEAR(o->local_position().x, 40, 1e-3);
  EXPECT_EQ(w.tweens().size(), 1u);

  World w2;
  Object* held = make_target(w2);
  AuthoredTween* paused = add_tween(held, "local_x", {70, 0, 0});
  // An early pause outranks autoplay: the start that follows must not set the tween going.
  paused->pause();  // before its start, with autoplay on
  frames(w2, 60);
  EXPECT_FLOAT_EQ(held->local_position().x, 10);
  paused->play();
  frames(w2, 30);
  EXPECT_NEAR(held->local_position().x, 40, 1e-3);
}

TEST(AuthoredTween, DelayComesBeforeTheMove) {
  World w;
  Object* o = make_target(w);
  AuthoredTween* t = add_tween(o, "local_x", {70, 0, 0});
  t->delay = 0.5f;
  // The delay of 0.5 s takes 30 frames after the starting one. The next 30 are half of the way
  // from 10 to 70.
  frames(w, 1 + 30);
  EXPECT_NEAR(o->local_position().x, 10, 1e-3);
  frames(w, 30);
  EXPECT_NEAR(o->local_position().x, 40, 1e-3);
}

TEST(AuthoredTween, AFinishedTweenStaysFinishedUntilRestarted) {
  World w;
  Object* o = make_target(w);
  AuthoredTween* t = add_tween(o, "local_x", {20, 0, 0});
  t->relative = true;
  frames(w, 1 + 60);
  ASSERT_NEAR(o->local_position().x, 30, 1e-3);
  // Playing a finished tween changes nothing; only restart() below sets it moving again.
  t->play();
  frames(w, 60);
  EXPECT_NEAR(o->local_position().x, 30, 1e-3);
  // The relative distance is counted afresh from the current 30, so the new end is 30 + 20 = 50.
  t->restart();  // from where it is now, by the same amount
  frames(w, 1 + 60);
  EXPECT_NEAR(o->local_position().x, 50, 1e-3);
}

TEST(AuthoredTween, DiesWithItsComponent) {
  World w;
  Object* o = make_target(w);
  AuthoredTween* t = add_tween(o, "local_x", {70, 0, 0});
  t->loops = -1;
  frames(w, 1 + 30);
  // Only the component is destroyed. The object stays where the last frame left it, and the
  // world's list of tweens must end up empty.
  w.destroy(t);
  frames(w, 30);
  EXPECT_NEAR(o->local_position().x, 40, 1e-3);
  EXPECT_EQ(w.tweens().size(), 0u);
}

TEST(AuthoredTween, PlayAllAndPauseAllReachEveryTweenOnTheObjectOnly) {
  World w;
  Object* o = make_target(w);
  Object* child = w.create_object("child", o);
  AuthoredTween* x = add_tween(o, "local_x", {70, 0, 0});
  AuthoredTween* s = add_tween(o, "scale", {3, 3, 3});
  AuthoredTween* other = add_tween(child, "local_y", {0, 50, 0});
  // With autoplay off, nothing but play_all can set these going, so the child's idle tween shows
  // that the call does not go down to children.
  for (AuthoredTween* t : {x, s, other}) t->autoplay = false;
  AuthoredTween::play_all(o);
  // A null object is accepted and does nothing.
  AuthoredTween::play_all(nullptr);
  frames(w, 30);
  EXPECT_TRUE(x->is_playing());
  EXPECT_TRUE(s->is_playing());
  EXPECT_FALSE(other->is_playing());
  AuthoredTween::pause_all(o);
  EXPECT_FALSE(x->is_playing());
  EXPECT_FALSE(s->is_playing());
  // Both were paused at half time: x halfway from 10 to 70, scale halfway from 1 to 3. These
  // frames must not move either.
  frames(w, 30);
  EXPECT_NEAR(o->local_position().x, 40, 1e-3);
  EXPECT_NEAR(o->local_scale().x, 2, 1e-3);
}

TEST(AuthoredTween, ContentFillsItAndNamesItsEasing) {
  // Done before loading, since the content names its component by type.
  register_sequence_types();
  World w;
  // The end value may be an object with just the axis that matters or a full array. An unknown
  // easing or property is no load error; the property is reported later, when the world runs.
  ContentLoad loaded = ContentLoader(w).load_text(R"({"objects": [
    {"name": "Water", "rect": {"anchored_position": [0, 0]}, "components": [
      {"type": "AuthoredTween", "fields": {"property": "anchored_y", "to": {"y": 100}, "duration": 2,
        "ease": "linear", "loops": 2, "loop_type": "yoyo", "delay": 0, "autoplay": true}}]},
    {"name": "Default", "rect": {}, "components": [
      {"type": "AuthoredTween", "fields": {"property": "anchored_x", "to": [100, 0, 0], "ease": "wobbly"}}]},
    {"name": "Nothing", "rect": {}, "components": [
      {"type": "AuthoredTween", "fields": {"property": "colour", "to": [1, 1, 1]}}]}
  ]})",
                                                  "water.json");
  EXPECT_TRUE(loaded.errors.empty());
  ASSERT_EQ(loaded.roots.size(), 3u);
  // Empties the log after loading, so the warning looked for below has to come from a later step.
  log().take_lines();
  // The first swing lasts two seconds, so 60 frames after the start y is at half of 100.
  frames(w, 1 + 60);
  EXPECT_NEAR(loaded.roots[0]->anchored_position().y, 50, 1e-2);   // linear, half of the first swing
  EXPECT_NEAR(loaded.roots[1]->anchored_position().x, 100, 1e-3);  // done in its default second
  frames(w, 60);
  EXPECT_NEAR(loaded.roots[0]->anchored_position().y, 100, 1e-2);  // the far end of the swing
  frames(w, 120);
  EXPECT_NEAR(loaded.roots[0]->anchored_position().y, 0, 1e-2);  // and back, done
  EXPECT_TRUE(loaded.roots[0]->get_component<AuthoredTween>()->is_complete());
  // An unknown easing falls back to out-quad: at half time it is three quarters there.
  World w2;
  Object* o = w2.create_object("o");
  o->add_rect();
  auto* t = o->add_component<AuthoredTween>();
  t->property = "anchored_x";
  t->to = {100, 0, 0};
  t->ease = "wobbly";
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so x is 75 where a linear tween would be at
  // 50.
  frames(w2, 1 + 30);
  EXPECT_NEAR(o->anchored_position().x, 75, 1e-2);

  bool warned = false;
  // One line has to name both the object and the unknown property, so that an author can find the
  // mistake.
  for (const LogLine& line : log().lines())
    if (line.level == LogLevel::warning && line.text.find("Nothing") != std::string::npos &&
        line.text.find("colour") != std::string::npos)
      warned = true;
  EXPECT_TRUE(warned);
  EXPECT_EQ(loaded.roots[2]->anchored_position(), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
