// Headless runs of the demo scene write real pictures: a PNG of the last
// frame (and of every K-th), with the squares where their rectangles say.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/demo_scene.h"
#include "app/game_setup.h"
#include "app/run_modes.h"
#include "app/screenshots.h"
#include "app_test_support.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/camera.h"

namespace app {
namespace {

Options headless_options(const std::string& shot, int frames, int every, engine::Vec2 size) {
  Options o;
  o.mode = RunMode::Headless;
  o.frames = frames;
  o.screenshot = shot;
  o.screenshot_every = every;
  o.size = size;
  o.data = "";
  o.catalogue = "";
  return o;
}

// Pixel box (x0, y0, x1, y1; rows from the top) of an object's rectangle.
struct PixelBox {
  int x0, y0, x1, y1;
};
PixelBox box_of(engine::World& w, const char* path, int height) {
  engine::Vec3 c[4];
  w.find_by_path(path)->world_corners(c);
  engine::Vec2 lo = engine::canvas_to_screen(w, c[0].xy()), hi = engine::canvas_to_screen(w, c[2].xy());
  return {static_cast<int>(lo.x), height - static_cast<int>(hi.y), static_cast<int>(hi.x),
          height - static_cast<int>(lo.y)};
}

TEST(AppScreenshot, AHeadlessRunWritesTheLastFrameAndEveryKthWithTheSquaresInPlace) {
  test_support::TempFolder tmp;
  const engine::Vec2 size{960, 540};
  const std::string shot = tmp.file("demo.png");
  ASSERT_EQ(run_headless(headless_options(shot, 6, 4, size)), 0);
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::exists(tmp.file("demo-00004.png")));
  EXPECT_FALSE(fs::exists(tmp.file("demo-00006.png")));  // 6 is no multiple of 4; the last frame is demo.png
  EXPECT_FALSE(fs::exists(tmp.file("demo-00008.png")));

  engine::SurfacePtr png = testing::load_png(shot);
  ASSERT_NE(png, nullptr) << "not a readable PNG";
  ASSERT_EQ(png->w, 960);
  ASSERT_EQ(png->h, 540);
  // Background, three squares, the button, the title letters and their edges.
  EXPECT_GE(testing::distinct_colours(png.get()), 8u);

  // Where the scene says the squares are, on the same screen.
  GameSetup same = start_game(headless_options("", 1, 0, size), size);
  ASSERT_NE(same.engine, nullptr) << same.error;
  same.engine->step();
  engine::World& w = same.engine->world();
  const testing::Rgb green = testing::rgb_of(0.42f, 0.68f, 0.33f);
  struct Square {
    const char* path;
    testing::Rgb colour;
  };
  const Square squares[] = {{kDemoSquarePaths[0], testing::rgb_of(0.90f, 0.25f, 0.20f)},
                            {kDemoSquarePaths[1], testing::rgb_of(1.0f, 0.82f, 0.10f)},
                            {kDemoSquarePaths[2], testing::rgb_of(0.20f, 0.45f, 0.90f)}};
  for (const Square& s : squares) {
    SCOPED_TRACE(s.path);
    PixelBox b = box_of(w, s.path, png->h);
    ASSERT_GT(b.x1 - b.x0, 50);  // 180 canvas units at half scale
    int inside = 0, total = 0;
    for (int y = b.y0 + 2; y < b.y1 - 2; ++y)
      for (int x = b.x0 + 2; x < b.x1 - 2; ++x, ++total) inside += testing::pixel(png.get(), x, y).near(s.colour);
    EXPECT_EQ(inside, total);
    // Just outside each edge lies the garden.
    const int mid_x = (b.x0 + b.x1) / 2, mid_y = (b.y0 + b.y1) / 2;
    EXPECT_TRUE(testing::pixel(png.get(), b.x0 - 4, mid_y).near(green));
    EXPECT_TRUE(testing::pixel(png.get(), b.x1 + 4, mid_y).near(green));
    EXPECT_TRUE(testing::pixel(png.get(), mid_x, b.y0 - 4).near(green));
    EXPECT_TRUE(testing::pixel(png.get(), mid_x, b.y1 + 4).near(green));
  }
}

TEST(AppScreenshot, TheDemoAutopilotMovesTheSquaresBetweenPictures) {
  test_support::TempFolder tmp;
  Options o = headless_options(tmp.file("d.png"), 200, 100, {480, 270});
  o.demo = true;
  ASSERT_EQ(run_headless(o), 0);
  engine::SurfacePtr start = testing::load_png(tmp.file("d-00100.png")),
                     later = testing::load_png(tmp.file("d-00200.png"));
  ASSERT_NE(start, nullptr);
  ASSERT_NE(later, nullptr);
  // The red square starts left of the centre; by frame 100 it was dragged to the lower left.
  const testing::Rgb red = testing::rgb_of(0.90f, 0.25f, 0.20f);
  auto at = [](SDL_Surface* s, engine::Vec2 canvas) {
    // 480x270 is a quarter of the reference size, centred on the canvas origin.
    return testing::pixel(s, static_cast<int>(240 + canvas.x / 4), static_cast<int>(135 - canvas.y / 4));
  };
  EXPECT_FALSE(at(start.get(), {-300, -20}).near(red));
  EXPECT_TRUE(at(start.get(), {-620, -250}).near(red));
  EXPECT_TRUE(at(later.get(), {-620, -250}).near(red));
}

TEST(AppScreenshot, NumberedFramesFollowThePlan) {
  ScreenshotPlan plan("a.png", 3, 7);
  EXPECT_FALSE(plan.wanted(1));
  EXPECT_EQ(plan.files_for(3), std::vector<std::string>{"a-00003.png"});
  EXPECT_EQ(plan.files_for(7), std::vector<std::string>{"a.png"});
  ScreenshotPlan both("a.png", 5, 10);
  EXPECT_EQ(both.files_for(10), (std::vector<std::string>{"a-00010.png", "a.png"}));
  ScreenshotPlan none("", 5, 10);
  EXPECT_FALSE(none.wanted(10));
}

TEST(AppScreenshot, AnUnwritableScreenshotFailsTheRun) {
  test_support::TempFolder tmp;
  EXPECT_EQ(run_headless(headless_options(tmp.file("missing/dir/x.png"), 2, 0, {64, 36})), 1);
}

TEST(AppScreenshot, ASceneOutsideTheBuildListIsABadFlag) {
  Options o = headless_options("", 1, 0, {64, 36});
  o.scene = 1;  // only the demo is there
  EXPECT_EQ(run_headless(o), kExitBadFlags);
  o.scene.reset();
  o.catalogue = "/no/such/catalogue.json";
  EXPECT_EQ(run_headless(o), kExitBadFlags);
}

}  // namespace
}  // namespace app
