// The orbit camera against its figures: per-frame 0.02 steps, the idle ramp,
// the chord zoom, the distance clamp and the one-wrap angle clamp.
#include "game/characters/orbit_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/content_loader.h"
#include "engine/ui/input.h"
#include "game/components.h"

namespace game {
namespace {

using engine::Quat;
using engine::Vec3;

float quat_angle(Quat a, Quat b) { return engine::angle_between(a, b); }

void expect_near(Vec3 got, Vec3 want, float eps, const char* what) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

class OrbitCameraTest : public ::testing::Test {
 protected:
  OrbitCameraTest() : h(engine) { register_game_types(); }

  // A camera at (1, 2, -6) turned by `euler`; the orbit component is added
  // with its defaults unless `setup` changes them before it wakes.
  OrbitCamera* camera(Vec3 euler = {}, const std::function<void(OrbitCamera&)>& setup = {}) {
    engine::World& w = engine.world();
    engine::Object* o = w.create_object("Turntable Camera");
    o->set_position({1, 2, -6});
    o->set_euler(euler);
    o->set_active(false);  // so the settings are in before it wakes
    auto* c = o->add_component<OrbitCamera>();
    if (setup) setup(*c);
    o->set_active(true);
    return c;
  }
  // One frame with this input; buttons and keys stay as they are left.
  void frame(std::function<void(engine::Input&)> input = {}) {
    if (input) engine.queue_input(std::move(input));
    engine.step();
  }
  static void chord(engine::Input& in, float mouse_y) {
    in.press_pointer(2);
    in.press_key(engine::kKeyLeftAlt);
    in.press_key(engine::kKeyLeftControl);
    in.add_axis("Mouse Y", mouse_y);
  }
  static void let_go(engine::Input& in) {
    in.release_pointer(0);
    in.release_pointer(2);
    in.release_key(engine::kKeyLeftAlt);
    in.release_key(engine::kKeyLeftControl);
  }
  int count_named(const std::string& name) {
    int n = 0;
    for (engine::Object* r : engine.world().roots()) n += r->name() == name;
    return n;
  }

  engine::Engine engine;
  engine::Harness h;
};

TEST_F(OrbitCameraTest, SelfRotationStartsOnThe51stIdleFrameAndRampsTo1In789Frames) {
  OrbitCamera* c = camera();
  const float x0 = c->x_deg;
  for (int f = 1; f <= 50; ++f) {
    frame();
    ASSERT_EQ(c->x_deg, x0) << "idle frame " << f;
    ASSERT_EQ(c->idle_smooth, 0) << "idle frame " << f;
  }
  EXPECT_NEAR(c->idle_timer, 1.0f, 1e-5f);

  const float ramp[] = {0.0001f, 0.0002005f, 0.00030150250f};
  float x = c->x_deg;
  for (float want : ramp) {
    frame();
    EXPECT_NEAR(c->idle_smooth, want, 1e-9f);
    EXPECT_NEAR(c->x_deg - x, c->idle_smooth * 0.2f, 1e-7f);  // x_speed 200 x 0.001
    x = c->x_deg;
  }
  int frames = 3;
  while (c->idle_smooth < 1 && frames < 5000) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 789);
  // At full speed: 0.2 degrees of yaw a frame, never wrapped.
  x = c->x_deg;
  for (int f = 0; f < 2000; ++f) frame();
  EXPECT_NEAR(c->x_deg - x, 400, 1e-2f);
  EXPECT_GT(c->x_deg, 360);
}

TEST_F(OrbitCameraTest, ThePrimaryButtonResetsTheIdleTimeAndTheRamp) {
  OrbitCamera* c = camera();
  for (int f = 0; f < 120; ++f) frame();
  ASSERT_GT(c->idle_smooth, 0);
  frame([](engine::Input& in) { in.press_pointer(0); });
  EXPECT_EQ(c->idle_timer, 0);
  EXPECT_EQ(c->idle_smooth, 0);
  frame(let_go);
  const float x = c->x_deg;
  for (int f = 2; f <= 50; ++f) frame();
  EXPECT_EQ(c->x_deg, x);  // 50 idle frames, counting the release frame
  frame();
  EXPECT_NEAR(c->idle_smooth, 0.0001f, 1e-9f);  // from zero speed again
  EXPECT_GT(c->x_deg, x);
}

TEST_F(OrbitCameraTest, TheChordZoomLeavesTheIdleTimeAndTheRotationAlone) {
  // Turned away at the start, so the idle case is still easing the rotation.
  OrbitCamera* c = camera({0, -30, 0});
  for (int f = 0; f < 10; ++f) frame();
  const float idle = c->idle_timer;
  const float x = c->x_deg;
  const Quat turned = c->object().rotation();
  float wanted = c->desired_distance;
  for (int f = 0; f < 5; ++f) {
    frame([](engine::Input& in) { chord(in, -1); });
    wanted *= 1.1f;  // + (1 x 0.02 x 40 x 0.125) x distance
    EXPECT_NEAR(c->desired_distance, wanted, 1e-4f);
    EXPECT_EQ(c->idle_timer, idle);
    EXPECT_EQ(c->x_deg, x);
    EXPECT_EQ(c->object().rotation(), turned);
  }
  // Without Control it is no chord: the frame counts as idle again.
  frame([](engine::Input& in) {
    in.release_key(engine::kKeyLeftControl);
    in.add_axis("Mouse Y", -1);
  });
  EXPECT_NEAR(c->idle_timer, idle + 0.02f, 1e-6f);
  EXPECT_NEAR(c->desired_distance, wanted, 1e-4f);
  EXPECT_GT(quat_angle(c->object().rotation(), turned), 0.1f);
}

TEST_F(OrbitCameraTest, WantedDistancesAreClampedInTheSameFrameAndTheCameraEasesAfterThem) {
  struct Case {
    const char* what;
    float chord_y;  // 0: no chord
    float wheel;
    float wanted;  // after the one frame
  };
  const Case cases[] = {
      {"chord far out", -100, 0, 20},  // 5 + 10 x 5 = 55
      {"chord far in", 100, 0, 0.6f},  // 5 - 50
      {"wheel far out", 0, -10, 20},   // 5 + 10 x 0.02 x 40 x 5
      {"wheel far in", 0, 10, 0.6f},
      {"wheel a little in", 0, 0.1f, 4.6f},  // 5 - 0.1 x 0.02 x 40 x 5
      {"chord then wheel", -1, 0.1f, 5.5f * 0.92f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (engine::Object* r : engine.world().roots()) engine.world().destroy(r);
    frame(let_go);
    OrbitCamera* c = camera();
    engine::Object* target = c->target.get();
    ASSERT_NE(target, nullptr);
    frame([k](engine::Input& in) {
      if (k.chord_y != 0) chord(in, k.chord_y);
      in.add_axis("Mouse ScrollWheel", k.wheel);
    });
    EXPECT_NEAR(c->desired_distance, k.wanted, 1e-4f);
    const float current = 5 + (k.wanted - 5) * 0.1f;
    EXPECT_NEAR(c->current_distance, current, 1e-4f);
    // Placed behind the target along its view, at the eased distance.
    Vec3 forward = c->object().rotation().rotate({0, 0, 1});
    expect_near(c->object().position(), target->position() - forward * current, 1e-3f, "camera");
  }
}

TEST_F(OrbitCameraTest, ClampAngleWrapsAtMostOnceEachWayThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  const Case cases[] = {
      {-370, -80, 80, -10},
      {370, -80, 80, 10},
      {-730, -1000, 1000, -370},
      {730, -1000, 1000, 370},
      {-730, -80, 80, -80},
      {730, -80, 80, 80},
      {-360, -1000, 1000, -360},
      {360, -1000, 1000, 360},
      {45, -80, 80, 45},
      {-100, -80, 80, -80},
      {100, -80, 80, 80},
      {-361, 0, 10, 0},
      // Limits the wrong way round: below the min gives the min, else the max.
      {30, 50, 10, 50},
      {60, 50, 10, 10},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(OrbitCamera::clamp_angle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in " << c.min << ".." << c.max;
  }
}

TEST_F(OrbitCameraTest, DraggingOrbitsWithinThePitchLimitsAndEasesTowardTheWantedRotation) {
  OrbitCamera* c = camera();
  Quat before = c->object().rotation();
  frame([](engine::Input& in) {
    in.press_pointer(0);
    in.add_axis("Mouse X", 1);
    in.add_axis("Mouse Y", 1);
  });
  EXPECT_FLOAT_EQ(c->x_deg, 4);  // 1 x 200 x 0.02
  EXPECT_FLOAT_EQ(c->y_deg, -4);
  Quat wanted = Quat::euler({-4, 4, 0});
  // A tenth of the way (0.02 x 5) from where the camera was.
  EXPECT_NEAR(quat_angle(c->object().rotation(), before), quat_angle(wanted, before) * 0.1f, 0.02f);
  EXPECT_NEAR(quat_angle(c->object().rotation(), wanted), quat_angle(wanted, before) * 0.9f, 0.02f);

  for (int f = 0; f < 40; ++f) frame([](engine::Input& in) { in.add_axis("Mouse Y", 1); });
  EXPECT_FLOAT_EQ(c->y_deg, -80);         // held at the lowest pitch
  for (int f = 0; f < 200; ++f) frame();  // still held, not moving
  EXPECT_LT(quat_angle(c->object().rotation(), Quat::euler({-80, 4, 0})), 0.01f);
  EXPECT_EQ(c->idle_timer, 0);
}

TEST_F(OrbitCameraTest, StartAnglesAreUnsignedAndWithoutAutoRotateOnlyTheEasingTurnsIt) {
  struct Case {
    Vec3 euler;
    float x, y;  // start angles
  };
  const Case cases[] = {{{0, -30, 0}, 30, 0}, {{0, 30, 0}, 30, 0}, {{-20, 0, 0}, 0, 20}, {{20, 0, 0}, 0, 20}};
  for (float auto_rotate : {0.0f, -1.0f}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << "euler " << k.euler.x << "," << k.euler.y << " autoRotate " << auto_rotate);
      for (engine::Object* r : engine.world().roots()) engine.world().destroy(r);
      OrbitCamera* c = camera(k.euler, [auto_rotate](OrbitCamera& s) { s.auto_rotate = auto_rotate; });
      EXPECT_NEAR(c->x_deg, k.x, 1e-3f);
      EXPECT_NEAR(c->y_deg, k.y, 1e-3f);
      for (int f = 0; f < 600; ++f) frame();
      EXPECT_NEAR(c->x_deg, k.x, 1e-3f);  // it never turns by itself
      EXPECT_EQ(c->idle_smooth, 0);
      // ...but it did turn to the mirrored start angle.
      EXPECT_LT(quat_angle(c->object().rotation(), Quat::euler({k.y, k.x, 0})), 0.01f);
    }
  }
}

TEST_F(OrbitCameraTest, InitMakesOneTargetAheadAndEnablingAgainStartsOver) {
  OrbitCamera* c = camera({0, 90, 0}, [](OrbitCamera& s) { s.distance = 4; });
  frame();  // on enable and start: Init twice, one target
  EXPECT_EQ(count_named(OrbitCamera::kTargetName), 1);
  engine::Object* target = c->target.get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name(), "Cam Target");
  expect_near(target->position(), {1 + 4, 2, -6}, 1e-4f, "four ahead of a camera facing +x");

  for (int f = 0; f < 30; ++f) frame([](engine::Input& in) { in.add_axis("Mouse ScrollWheel", 0.5f); });
  ASSERT_LT(c->desired_distance, 4);
  c->set_enabled(false);
  c->set_enabled(true);
  EXPECT_EQ(c->desired_distance, 4);
  EXPECT_EQ(c->current_distance, 4);
  EXPECT_EQ(c->target.get(), target);
  EXPECT_EQ(count_named(OrbitCamera::kTargetName), 1);

  // A target given in content is used as it is.
  engine::ContentLoader loader(engine.world());
  auto l = loader.load_text(R"({"objects": [
      {"name": "Animal", "position": [0, 1, 0]},
      {"name": "Viewer", "position": [0, 1, -3], "components": [{"type": "SmoothCameraOrbit", "fields": {
        "target": "Animal", "distance": 3, "minDistance": 1, "maxDistance": 6, "xSpeed": 50, "ySpeed": 60,
        "yMinLimit": -10, "yMaxLimit": 45, "zoomRate": 20, "zoomDampening": 2.5, "autoRotate": 0.5,
        "targetOffset": [0, 0.5, 0]}}]}]})",
                            "turntable.json");
  ASSERT_TRUE(l.errors.empty());
  auto* viewer = engine.world().find_by_path("Viewer")->get_component<OrbitCamera>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->target.get(), engine.world().find_by_path("Animal"));
  EXPECT_EQ(viewer->y_max_limit, 45);
  EXPECT_FLOAT_EQ(viewer->auto_rotate, 0.5f);
  frame();
  EXPECT_EQ(count_named(OrbitCamera::kTargetName), 1);
  // Behind the animal by the distance, then the offset taken off.
  expect_near(viewer->object().position(), {0, 0.5f, -3}, 1e-3f, "viewer");
}

TEST_F(OrbitCameraTest, ALostTargetStopsThePlacementOnly) {
  OrbitCamera* c = camera();
  frame();
  Vec3 placed = c->object().position();
  engine.world().destroy(c->target.get());
  for (int f = 0; f < 60; ++f) frame([](engine::Input& in) { in.add_axis("Mouse ScrollWheel", 0.2f); });
  EXPECT_EQ(c->object().position(), placed);
  EXPECT_LT(c->desired_distance, 5);  // the zoom still ran
  EXPECT_GT(c->idle_smooth, 0);       // and so did the idle case
}

}  // namespace
}  // namespace game
