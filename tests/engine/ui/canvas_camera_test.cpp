// Fitting the canvas to screens of any size, and the camera's mapping
// between screen pixels and canvas (world) points.
#include <gtest/gtest.h>

#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;
using CanvasLayout = UiFixture;
using CameraView = UiFixture;

struct ScreenCase {
  Vec2 screen;
  float scale;
  Vec2 canvas_size;
};

class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, FitsInsideTheScreenAndItsEdgesMeetTheScreenEdges) {
  const ScreenCase& c = GetParam();
  set_screen(c.screen);
  auto* cv = canvas->get_component<Canvas>();
  EXPECT_NEAR(cv->scale(), c.scale, 1e-4f);
  EXPECT_NEAR(canvas->rect_size().x, c.canvas_size.x, 0.05f);
  EXPECT_NEAR(canvas->rect_size().y, c.canvas_size.y, 0.05f);
  // The whole reference area is always visible.
  EXPECT_GE(canvas->rect_size().x, 1920 - 0.01f);
  EXPECT_GE(canvas->rect_size().y, 1080 - 0.01f);

  Vec3 corners[4];
  canvas->world_corners(corners);
  EXPECT_NEAR(corners[0].x, -c.canvas_size.x / 2, 0.05f);
  EXPECT_NEAR(corners[2].y, c.canvas_size.y / 2, 0.05f);

  // Anything anchored to the canvas's top-right corner sits on the screen's top-right pixel.
  Object* badge = rect("Badge", {0, 0}, {10, 10});
  badge->set_anchors({1, 1}, {1, 1});
  badge->set_pivot({1, 1});
  badge->set_anchored_position({0, 0});
  Vec3 bc[4];
  badge->world_corners(bc);
  Vec2 top_right = canvas_to_screen(w, bc[2].xy());
  EXPECT_NEAR(top_right.x, c.screen.x, 0.05f);
  EXPECT_NEAR(top_right.y, c.screen.y, 0.05f);
  Vec2 origin = canvas_to_screen(w, corners[0].xy());
  EXPECT_NEAR(origin.x, 0, 0.05f);
  EXPECT_NEAR(origin.y, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasScaling,
    ::testing::Values(ScreenCase{{1920, 1080}, 1, {1920, 1080}},               // the reference
                      ScreenCase{{3840, 2160}, 2, {1920, 1080}},               // same aspect, larger
                      ScreenCase{{1280, 720}, 2.0f / 3, {1920, 1080}},         // same aspect, smaller
                      ScreenCase{{2560, 1080}, 1, {2560, 1080}},               // wider: room left and right
                      ScreenCase{{2048, 1536}, 2048.0f / 1920, {1920, 1440}},  // 4:3 tablet: room above and below
                      ScreenCase{{1080, 1920}, 0.5625f, {1920, 3413.333f}},    // held upright
                      ScreenCase{{800, 1080}, 800.0f / 1920, {1920, 2592}}));

TEST_F(CanvasLayout, FollowsAScreenResizeAndIgnoresAnEmptyScreen) {
  auto* cv = canvas->get_component<Canvas>();
  set_screen({960, 540});
  EXPECT_NEAR(cv->scale(), 0.5f, 1e-6f);
  // A minimised window reports nothing; the last layout stays.
  set_screen({0, 0});
  EXPECT_NEAR(cv->scale(), 0.5f, 1e-6f);
  EXPECT_NEAR(canvas->rect_size().x, 1920, 1e-3f);
  // A canvas under another object is a plain rectangle and keeps its size.
  Object* inner = rect("Inner", {0, 0}, {300, 200});
  inner->add_component<Canvas>();
  set_screen({3840, 2160});
  EXPECT_EQ(inner->rect_size(), Vec2(300, 200));
}

TEST_F(CameraView, RoundTripsAndPutsItsPositionAtTheScreenCentre) {
  Object* cam_obj = w.create_object("Main Camera");
  cam_obj->set_tag(kMainCameraTag);
  auto* cam = cam_obj->add_component<Camera>();
  struct Case {
    Vec2 screen;
    Vec3 camera;
  };
  for (Case c : {Case{{1920, 1080}, {0, 0, -10}}, Case{{1280, 720}, {250, -120, -10}},
                 Case{{1080, 1920}, {-40, 300, 0}}, Case{{2560, 1080}, {0, 0, 5}}}) {
    SCOPED_TRACE(::testing::PrintToString(c.screen.x) + "x" + ::testing::PrintToString(c.screen.y));
    set_screen(c.screen);
    cam_obj->set_position(c.camera);
    Vec3 centre = cam->screen_to_world(c.screen * 0.5f);
    EXPECT_NEAR(centre.x, c.camera.x, 1e-3f);
    EXPECT_NEAR(centre.y, c.camera.y, 1e-3f);
    EXPECT_NEAR(centre.z, c.camera.z, 1e-5f);  // depth 0 is the camera's own plane
    for (Vec2 s : {Vec2{0, 0}, Vec2{17, 900}, c.screen, Vec2{c.screen.x * 0.3f, c.screen.y * 0.8f}}) {
      Vec3 world = cam->screen_to_world(s);
      Vec2 back = cam->world_to_screen(world);
      EXPECT_NEAR(back.x, s.x, 1e-2f);
      EXPECT_NEAR(back.y, s.y, 1e-2f);
      // The canvas helpers agree with the camera.
      Vec2 canvas_point = screen_to_canvas(w, s);
      EXPECT_NEAR(canvas_point.x, world.x, 1e-2f);
      EXPECT_NEAR(canvas_point.y, world.y, 1e-2f);
    }
    // One screen pixel is 1/scale canvas units, whatever the aspect.
    float scale = canvas->get_component<Canvas>()->scale();
    Vec3 a = cam->screen_to_world({100, 100}), b = cam->screen_to_world({110, 100});
    EXPECT_NEAR(b.x - a.x, 10 / scale, 1e-3f);
  }
}

TEST_F(CameraView, MainIsTheTaggedOneAndTheTagStaysAPlainTag) {
  EXPECT_EQ(main_camera(w), nullptr);
  // With no camera at all the view still maps the screen centre to the canvas centre.
  Vec2 mid = screen_to_canvas(w, {960, 540});
  EXPECT_NEAR(mid.x, 0, 1e-4f);
  EXPECT_NEAR(mid.y, 0, 1e-4f);

  Object* other = w.create_object("Overlay Camera");
  auto* other_cam = other->add_component<Camera>();
  EXPECT_EQ(main_camera(w), other_cam);  // untagged, but the only one

  Object* tagged = w.create_object("Main Camera");
  tagged->set_tag(kMainCameraTag);
  auto* main = tagged->add_component<Camera>();
  EXPECT_EQ(main_camera(w), main);
  EXPECT_EQ(w.find_by_tag(kMainCameraTag), tagged);

  main->set_enabled(false);
  EXPECT_EQ(main_camera(w), other_cam);
  main->set_enabled(true);
  tagged->set_active(false);
  EXPECT_EQ(main_camera(w), other_cam);
}

TEST_F(CameraView, WithItsOwnHeightIgnoresTheCanvas) {
  Object* o = w.create_object("Cam");
  auto* cam = o->add_component<Camera>();
  cam->follow_canvas = false;
  cam->half_height = 5;
  set_screen({1000, 500});
  View v = cam->view();
  EXPECT_NEAR(v.pixels_per_unit, 50, 1e-4f);
  Vec3 top = cam->screen_to_world({500, 500});
  EXPECT_NEAR(top.y, 5, 1e-4f);
}

}  // namespace
}  // namespace engine
