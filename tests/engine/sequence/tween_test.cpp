/*
 * Checks easing curves and the tween functions that animate an object's transform, by stepping a
 * world and comparing values at known frames. The calls return a handle on which easing, delay,
 * loops and a completion callback are set before the first step. The world runs the tweens and
 * drops them when they finish or their target goes. Unlike component tweens that wait for a
 * starting frame, these count from the very first step.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/random.h"
#include "engine/sequence/easing.h"
#include "engine/sequence/tween.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

void frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.step(kFrame);
}

TEST(TweenEasing, CurvesStartAtZeroAndEndAtOne) {
  // Walks the enum by value, so it covers the curves declared from Linear to InOutBounce; one
  // placed outside that range would go unchecked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    Ease ease_kind = static_cast<Ease>(e);
    EXPECT_NEAR(ease(ease_kind, 0), 0, 1e-4) << ease_name(ease_kind);
    EXPECT_NEAR(ease(ease_kind, 1), 1, 1e-4) << ease_name(ease_kind);
    // Names and values must map both ways, since each name is read back into its own curve.
    EXPECT_EQ(ease_from_name(ease_name(ease_kind)), ease_kind);
  }
  EXPECT_FLOAT_EQ(ease(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f);  // overshoots
  EXPECT_FALSE(ease_from_name("wobbly").has_value());
}

TEST(Tween, LinearTweenIsHalfwayAtHalfTime) {
  World w;
  Object* o = w.create_object("o");
  o->add_rect();
  tween_anchored_position(*o, {100, 0}, 2).set_ease(Ease::Linear);
  frames(w, 60);
  EXPECT_NEAR(o->anchored_position().x, 50, 1e-3);
  EXPECT_NEAR(o->anchored_position().y, 0, 1e-3);
}

TEST(Tween, DefaultEasingIsOutQuad) {
  World w;
  Object* o = w.create_object("o");
  tween_local_x(*o, 100, 2);
  // Half of the two seconds: out-quad gives 0.75 of 100, not the 50 of a linear tween.
  frames(w, 60);
  EXPECT_NEAR(o->local_position().x, 75, 1e-2);
}

TEST(Tween, CompletionFiresOnceAtTheEndAfterTheDelay) {
  World w;
  Object* o = w.create_object("o");
  int done = 0;
  tween_scale(*o, 2, 0.5f).set_delay(0.5f).on_complete([&] { ++done; });
  frames(w, 30);
  EXPECT_NEAR(o->local_scale().x, 1, 1e-3);  // still in its delay
  // Delay and duration together are 60 frames. This is the 59th, so completion must not have fired
  // yet.
  frames(w, 29);
  EXPECT_EQ(done, 0);
  frames(w, 1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(o->local_scale().x, 2);
  frames(w, 30);
  EXPECT_EQ(done, 1);
}

TEST(Tween, StartValueIsTakenWhenTheTweenStarts) {
  World w;
  Object* o = w.create_object("o");
  tween_local_y(*o, 100, 1).set_ease(Ease::Linear).set_delay(0.5f);
  o->set_local_position({0, 50, 0});  // moved before the delay ends
  // 30 frames of delay, then half of the way from 50 to 100, which is 75. A start value taken at
  // creation would have given 50.
  frames(w, 60);
  EXPECT_NEAR(o->local_position().y, 75, 0.01);
}

TEST(Tween, LoopsRestartYoyoAndPause) {
  World w;
  Object* a = w.create_object("a");
  Object* b = w.create_object("b");
  int done = 0;
  tween_local_x(*a, 10, 1).set_ease(Ease::Linear).set_loops(2, LoopType::Restart).on_complete([&] { ++done; });
  tween_local_x(*b, 10, 1).set_ease(Ease::Linear).set_loops(2, LoopType::Yoyo);
  // One and a half loops: both are at 5, one going up for the second time, the other coming back
  // down. Only the end tells them apart, 10 against 0.
  frames(w, 90);
  EXPECT_NEAR(a->local_position().x, 5, 1e-3);
  EXPECT_NEAR(b->local_position().x, 5, 1e-3);
  frames(w, 30);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(a->local_position().x, 10, 1e-3);
  EXPECT_NEAR(b->local_position().x, 0, 1e-3);

  Object* c = w.create_object("c");
  Tween t = tween_local_x(*c, 10, 1).set_ease(Ease::Linear);
  frames(w, 30);
  t.pause();
  frames(w, 60);
  EXPECT_NEAR(c->local_position().x, 5, 1e-3);
  t.play();
  frames(w, 30);
  EXPECT_NEAR(c->local_position().x, 10, 1e-3);
  EXPECT_FALSE(t.active());
  t.pause();  // a handle to a finished tween does nothing
}

TEST(Tween, DiesWithItsTargetAndTargetMayBeDestroyedInCompletion) {
  World w;
  Object* o = w.create_object("o");
  int done = 0;
  tween_local_x(*o, 10, 1).on_complete([&] { ++done; });
  // Destroyed before it could finish, so the completion callback must not run.
  w.destroy(o);
  frames(w, 90);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(w.tweens().size(), 0u);

  Object* p = w.create_object("p");
  // The reference reads as null once the object is gone, which a plain pointer could not show.
  ObjectRef ref = p;
  tween_local_x(*p, 10, 0.5f).on_complete([&] {
    // Destroys the target while the world is in the middle of running its tweens, with a second
    // one on the same object still under way. Both must be gone afterwards.
    w.destroy(ref.get());
    ++done;
  });
  tween_local_y(*p, 10, 2);  // a second tween on the same object, still running when it goes
  frames(w, 60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(w.tweens().size(), 0u);
}

TEST(Tween, RotationGoesTheShortestWay) {
  World w;
  Object* o = w.create_object("o");
  o->set_local_euler({0, 0, 350});
  // From 350 to 40 is 50 degrees through 0. Half of that is 350 + 25 = 375, which is 15.
  tween_rotation(*o, {0, 0, 40}, 1).set_ease(Ease::Linear);
  frames(w, 30);
  EXPECT_NEAR(o->euler().z, 15, 0.05);  // through 0, not back through 180
  frames(w, 30);
  EXPECT_NEAR(o->euler().z, 40, 0.05);
}

TEST(Tween, ShakeEndsWhereItBegan) {
  // A fixed seed makes the shake the same on every run.
  random().seed(7);
  World w;
  Object* o = w.create_object("o");
  o->set_local_euler({0, 0, 30});
  bool moved = false;
  shake_rotation(*o, 0.5f, {0, 0, 20}, 10, 90, true);
  for (int i = 0; i < 30; ++i) {
    w.step(kFrame);
    // Compares through delta_angle, so an angle that wraps past 0 or 360 does not count as a large
    // move.
    if (std::fabs(delta_angle(30, o->local_euler().z)) > 1) moved = true;
  }
  EXPECT_TRUE(moved);
  EXPECT_NEAR(o->local_euler().z, 30, 0.05);
}

TEST(Tween, KillWithCompleteJumpsToTheEnd) {
  World w;
  Object* o = w.create_object("o");
  int done = 0;
  Tween t = tween_local_x(*o, 10, 1).on_complete([&] { ++done; });
  // Sets the end value and fires the completion at once, without a frame. The later frames must
  // not fire it again.
  t.kill(true);
  EXPECT_FLOAT_EQ(o->local_position().x, 10);
  EXPECT_EQ(done, 1);
  frames(w, 2);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace engine
