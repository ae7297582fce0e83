#include "engine/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>

#include "engine/core/asset.h"
#include "engine/platform/log.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/sprite_textures.h"
#include "engine/sdl/surface_ops.h"
#include "sdl_test_support.h"

namespace engine {
namespace {

using testing::Box;

// Pixel tests pin the software renderer (OffscreenTarget): its output is the
// same on every machine.
class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::write_png(folder_.file("red.png"), 8, 8, {255, 0, 0, 255}));
    ASSERT_TRUE(testing::write_png(folder_.file("white.png"), 8, 8, {255, 255, 255, 255}));
    testing::write_file(folder_.file("red.svg"),
                        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                        "<rect width='10' height='10' fill='#ff0000'/></svg>");
    AssetStore& store = AssetStore::instance();
    store.clear();
    store.set_root(folder_.path().string());
    store.add_entry({"test/red", "sprite", "red.png", 8, 8});
    store.add_entry({"test/white", "sprite", "white.png", 8, 8});
    store.add_entry({"test/svg", "sprite", "red.svg", 64, 64});
    store.add_entry({"test/gone", "sprite", "gone.png", 8, 8});
  }
  void TearDown() override {
    AssetStore::instance().clear();
    AssetStore::instance().set_root("");
  }

  static DrawItem image(std::string sprite, Vec2 lo, Vec2 hi, Color tint = {}) {
    DrawItem item;
    item.image.sprite_id = std::move(sprite);
    item.image.corners[0] = {lo.x, lo.y};
    item.image.corners[1] = {hi.x, lo.y};
    item.image.corners[2] = {hi.x, hi.y};
    item.image.corners[3] = {lo.x, hi.y};
    item.image.tint = tint;
    return item;
  }
  static DrawList list_of(Vec2 screen, float ppu = 1, Vec2 centre = {}) {
    DrawList list;
    list.screen_size = screen;
    list.pixels_per_unit = ppu;
    list.view_center = centre;
    list.clear_color = {0, 0, 0, 1};
    return list;
  }
  static bool is_red(Rgba8 p) { return p.r > 240 && p.g < 15 && p.b < 15; }
  static bool is_black(Rgba8 p) { return p.r < 15 && p.g < 15 && p.b < 15; }
  // Pixels of a colour in a rectangle of the target.
  static int count(const OffscreenTarget& t, bool (*test)(Rgba8), int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = t.width();
    if (y1 < 0) y1 = t.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(t.pixel(x, y));
    return n;
  }

  test_support::TempFolder folder_;
};

TEST_F(SdlRendererTest, ImagesLandWhereTheirWorldCornersSay) {
  struct Case {
    Vec2 screen;
    float ppu;
    Vec2 centre;
    Vec2 lo, hi;  // world rectangle
  };
  const Case cases[] = {
      {{200, 100}, 1, {0, 0}, {-20, -10}, {30, 20}},
      {{320, 240}, 2, {10, 5}, {0, 0}, {40, 30}},
      {{100, 300}, 0.5f, {-20, 40}, {-60, 0}, {20, 120}},
      {{640, 360}, 4, {0, 0}, {10, 10}, {30, 20}},  // off centre, upper right
  };
  for (const Case& c : cases) {
    OffscreenTarget target(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    ASSERT_TRUE(target.ok());
    DrawList list = list_of(c.screen, c.ppu, c.centre);
    list.items.push_back(image("test/red", c.lo, c.hi));
    target.draw(list);
    // Expected pixel rectangle: x right from the left edge, y down from the top.
    float left = (c.lo.x - c.centre.x) * c.ppu + c.screen.x / 2;
    float right = (c.hi.x - c.centre.x) * c.ppu + c.screen.x / 2;
    float top = c.screen.y / 2 - (c.hi.y - c.centre.y) * c.ppu;
    float bottom = c.screen.y / 2 - (c.lo.y - c.centre.y) * c.ppu;
    SCOPED_TRACE(::testing::Message() << "screen " << c.screen.x << "x" << c.screen.y << " ppu " << c.ppu);
    int cx = static_cast<int>((left + right) / 2), cy = static_cast<int>((top + bottom) / 2);
    EXPECT_TRUE(is_red(target.pixel(cx, cy)));
    EXPECT_TRUE(is_red(target.pixel(static_cast<int>(left) + 1, static_cast<int>(top) + 1)));
    EXPECT_TRUE(is_red(target.pixel(static_cast<int>(right) - 2, static_cast<int>(bottom) - 2)));
    EXPECT_TRUE(is_black(target.pixel(static_cast<int>(left) - 2, cy)));
    EXPECT_TRUE(is_black(target.pixel(static_cast<int>(right) + 1, cy)));
    EXPECT_TRUE(is_black(target.pixel(cx, static_cast<int>(top) - 2)));
    EXPECT_TRUE(is_black(target.pixel(cx, static_cast<int>(bottom) + 1)));
    int area = static_cast<int>((right - left) * (bottom - top));
    EXPECT_NEAR(count(target, is_red), area, area * 0.05 + 4);
  }
}

TEST_F(SdlRendererTest, AListBuiltForAnotherSizeIsStretchedToTheOutput) {
  OffscreenTarget target(200, 100);
  DrawList list = list_of({400, 200});
  list.items.push_back(image("test/red", {0, 0}, {200, 100}));  // the upper-right quarter of the list
  target.draw(list);
  EXPECT_TRUE(is_red(target.pixel(150, 25)));
  EXPECT_TRUE(is_black(target.pixel(50, 25)));
  EXPECT_TRUE(is_black(target.pixel(150, 75)));
  EXPECT_NEAR(count(target, is_red), 100 * 50, 200);
}

TEST_F(SdlRendererTest, RotatedCornersDrawARotatedQuad) {
  OffscreenTarget target(200, 200);
  DrawList list = list_of({200, 200});
  DrawItem item = image("test/red", {-50, -50}, {50, 50});
  // A square turned 45 degrees: a diamond with tips on the axes.
  const float r = 70.7f;
  item.image.corners[0] = {0, -r};
  item.image.corners[1] = {r, 0};
  item.image.corners[2] = {0, r};
  item.image.corners[3] = {-r, 0};
  list.items.push_back(item);
  target.draw(list);
  EXPECT_TRUE(is_red(target.pixel(100, 100)));
  EXPECT_TRUE(is_red(target.pixel(100, 100 - 65)));         // near the top tip
  EXPECT_TRUE(is_red(target.pixel(100 + 65, 100)));         // near the right tip
  EXPECT_TRUE(is_black(target.pixel(100 - 45, 100 - 45)));  // the square's corner stays empty
  EXPECT_TRUE(is_black(target.pixel(100 + 45, 100 + 45)));
}

TEST_F(SdlRendererTest, TintAndAlphaColourThePixels) {
  struct Case {
    std::string sprite;
    Color tint;
    Rgba8 expected;
  };
  const Case cases[] = {
      {"test/white", {0, 1, 0, 1}, {0, 255, 0, 255}},
      {"test/white", {1, 1, 1, 0.5f}, {128, 128, 128, 255}},  // over the black clear colour
      {"test/red", {0.5f, 1, 1, 1}, {128, 0, 0, 255}},
      {"", {0, 0, 1, 1}, {0, 0, 255, 255}},  // no sprite: a plain rectangle
      {"", {1, 0, 0, 0.25f}, {64, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    OffscreenTarget target(100, 100);
    DrawList list = list_of({100, 100});
    list.items.push_back(image(c.sprite, {-20, -20}, {20, 20}, c.tint));
    target.draw(list);
    Rgba8 p = target.pixel(50, 50);
    SCOPED_TRACE(c.sprite + " tint " + std::to_string(c.tint.r) + "," + std::to_string(c.tint.a));
    EXPECT_NEAR(p.r, c.expected.r, 3);
    EXPECT_NEAR(p.g, c.expected.g, 3);
    EXPECT_NEAR(p.b, c.expected.b, 3);
  }
}

TEST_F(SdlRendererTest, LaterItemsDrawOverEarlierOnes) {
  OffscreenTarget target(100, 100);
  DrawList list = list_of({100, 100});
  list.items.push_back(image("test/red", {-40, -40}, {40, 40}));
  list.items.push_back(image("", {-10, -10}, {10, 10}, {0, 0, 1, 1}));
  target.draw(list);
  EXPECT_TRUE(is_red(target.pixel(20, 20)));
  Rgba8 centre = target.pixel(50, 50);
  EXPECT_EQ(centre.b, 255);
  EXPECT_EQ(centre.r, 0);
}

TEST_F(SdlRendererTest, FillFractionShowsOnlyThatPartOfTheImage) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float expected_fraction;
    Vec2 inside, outside;  // pixel positions that must be red / black
  };
  // The image covers pixels 20..180 both ways.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.5f, 0.5f, {50, 100}, {150, 100}},
      {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {170, 100}, {100, 100}},
      {FillMethod::Vertical, 0, true, 0.5f, 0.5f, {100, 150}, {100, 50}},
      {FillMethod::Vertical, 1, true, 0.5f, 0.5f, {100, 50}, {100, 150}},
      {FillMethod::Radial360, 2, true, 0.25f, 0.25f, {140, 60}, {60, 60}},   // from the top, clockwise: upper right
      {FillMethod::Radial360, 2, false, 0.25f, 0.25f, {60, 60}, {140, 60}},  // anticlockwise: upper left
      {FillMethod::Radial360, 0, true, 0.5f, 0.5f, {60, 100}, {140, 100}},   // from the bottom, clockwise: left half
      {FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {-1, -1}, {100, 100}},
      {FillMethod::None, 0, true, 0.3f, 1.0f, {170, 170}, {10, 10}},  // no fill method: all of it
  };
  for (const Case& c : cases) {
    OffscreenTarget target(200, 200);
    DrawList list = list_of({200, 200});
    DrawItem item = image("test/red", {-80, -80}, {80, 80});
    item.image.fill = c.method;
    item.image.fill_origin = c.origin;
    item.image.fill_clockwise = c.clockwise;
    item.image.fill_amount = c.amount;
    list.items.push_back(item);
    target.draw(list);
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                      << c.amount);
    EXPECT_NEAR(count(target, is_red) / (160.0 * 160.0), c.expected_fraction, 0.02);
    if (c.inside.x >= 0) {
      EXPECT_TRUE(is_red(target.pixel(int(c.inside.x), int(c.inside.y))));
    }
    EXPECT_TRUE(is_black(target.pixel(int(c.outside.x), int(c.outside.y))));
  }
}

TEST_F(SdlRendererTest, MissingSpriteDrawsNothingAndWarnsOnce) {
  log().take_lines();
  OffscreenTarget target(100, 100);
  DrawList list = list_of({100, 100});
  list.items.push_back(image("test/gone", {-40, -40}, {40, 40}));         // file not there
  list.items.push_back(image("not/in/catalogue", {-40, -40}, {40, 40}));  // id unknown
  list.items.push_back(image("test/red", {30, 30}, {40, 40}));            // later items still draw
  target.draw(list);
  target.draw(list);
  EXPECT_EQ(count(target, is_black), 100 * 100 - 10 * 10);
  std::size_t gone = 0, unknown = 0;
  for (const LogLine& line : log().lines()) {
    gone += line.text.find("test/gone") != std::string::npos;
    unknown += line.text.find("not/in/catalogue") != std::string::npos;
  }
  EXPECT_EQ(gone, 1u);
  EXPECT_EQ(unknown, 1u);
}

TEST_F(SdlRendererTest, SvgSpritesAreRasterised) {
  OffscreenTarget target(100, 100);
  DrawList list = list_of({100, 100});
  list.items.push_back(image("test/svg", {-30, -30}, {30, 30}));
  target.draw(list);
  EXPECT_TRUE(is_red(target.pixel(50, 50)));
  EXPECT_NEAR(count(target, is_red), 60 * 60, 200);
}

TEST_F(SdlRendererTest, TextIsDrawnInsideItsRectangleByAlignment) {
  auto ink = [](Rgba8 p) { return p.r > 128 && p.g > 128 && p.b > 128; };
  Box boxes[3];
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  for (int i = 0; i < 3; ++i) {
    OffscreenTarget target(400, 200);
    DrawList list = list_of({400, 200});
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text.text = "بطة";
    item.text.font = "naskh";
    item.text.size = 40;
    item.text.color = {1, 1, 1, 1};
    item.text.align = aligns[i];
    // A 300 x 100 label centred on the screen: pixels 50..350 by 50..150.
    item.text.corners[0] = {-150, -50};
    item.text.corners[1] = {150, -50};
    item.text.corners[2] = {150, 50};
    item.text.corners[3] = {-150, 50};
    list.items.push_back(item);
    target.draw(list);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x)
        if (ink(target.pixel(x, y))) boxes[i].add(x, y);
    ASSERT_FALSE(boxes[i].empty());
    EXPECT_GE(boxes[i].x0, 50);
    EXPECT_LE(boxes[i].x1, 350);
    EXPECT_GE(boxes[i].y0, 50);
    EXPECT_LE(boxes[i].y1, 150);
  }
  EXPECT_LT(boxes[0].x0, 60);   // left: against the left edge
  EXPECT_GT(boxes[2].x1, 340);  // right: against the right edge
  EXPECT_NEAR((boxes[1].x0 + boxes[1].x1) / 2.0, 200, 6);
  EXPECT_EQ(boxes[0].width(), boxes[2].width());
}

// A hidden label is shaped ahead as it would be drawn, but not drawn; once
// it shows, it draws at once even in a frame whose budget another new label
// spent. Drawing it wrapped at another width would be another label.
TEST_F(SdlRendererTest, AHiddenLabelIsShapedAheadAsItWillDrawAndDrawsWithoutWaiting) {
  auto ink = [](Rgba8 p) { return p.r > 128 && p.g > 128 && p.b > 128; };
  OffscreenTarget target(400, 200);
  ASSERT_TRUE(target.ok());
  TextTextures& labels = target.renderer()->labels();
  labels.shape_ahead_on_thread(target.renderer()->text().fonts().root());
  DrawText hidden;
  hidden.text = "بطة duck";
  hidden.font = "naskh";
  hidden.size = 40;
  hidden.color = {1, 1, 1, 1};
  hidden.corners[0] = {-150, -50};
  hidden.corners[1] = {150, -50};
  hidden.corners[2] = {150, 50};
  hidden.corners[3] = {-150, 50};
  DrawList list = list_of({400, 200});
  list.hidden_labels.push_back(hidden);
  target.draw(list);
  labels.wait_for_shaping();
  target.draw(list);
  EXPECT_EQ(labels.size(), 1u);
  EXPECT_EQ(count(target, ink), 0) << "a hidden label is not drawn";

  labels.set_new_label_budget_ms(0);
  DrawList shown = list_of({400, 200});
  DrawItem other;
  other.kind = DrawItem::Kind::Text;
  other.text = hidden;
  other.text.text = "new";
  other.text.corners[0] = {-150, 60};
  other.text.corners[1] = {150, 60};
  other.text.corners[2] = {150, 100};
  other.text.corners[3] = {-150, 100};
  shown.items.push_back(other);  // spends the frame's budget
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = hidden;
  shown.items.push_back(item);
  target.draw(shown);
  EXPECT_GT(count(target, ink, 0, 50, 400, 150), 0) << "drawn from what was shaped ahead";
  EXPECT_EQ(labels.size(), 2u);
}

TEST_F(SdlRendererTest, TextFadesWithItsAlphaAndScalesWithTheView) {
  auto brightest = [](const OffscreenTarget& t) {
    int best = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) best = std::max(best, int(t.pixel(x, y).g));
    return best;
  };
  auto ink_width = [](const OffscreenTarget& t) {
    Box b;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (t.pixel(x, y).g > 100) b.add(x, y);
    return b.width();
  };
  auto draw = [&](OffscreenTarget& t, float alpha, float ppu) {
    DrawList list = list_of({400, 200}, ppu);
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text.text = "lemon";
    item.text.font = "sans";
    item.text.size = 30;
    item.text.color = {0, 1, 0, alpha};
    item.text.corners[0] = {-100, -40};
    item.text.corners[1] = {100, -40};
    item.text.corners[2] = {100, 40};
    item.text.corners[3] = {-100, 40};
    list.items.push_back(item);
    t.draw(list);
  };
  OffscreenTarget full(400, 200), half(400, 200), big(400, 200);
  draw(full, 1, 1);
  draw(half, 0.5f, 1);
  draw(big, 1, 2);
  EXPECT_EQ(brightest(full), 255);
  EXPECT_NEAR(brightest(half), 128, 3);
  EXPECT_NEAR(ink_width(big), ink_width(full) * 2, 6);
}

TEST_F(SdlRendererTest, SavesAScreenshotAsPng) {
  OffscreenTarget target(64, 32);
  DrawList list = list_of({64, 32});
  list.items.push_back(image("test/red", {0, -16}, {32, 16}));
  target.draw(list);
  std::string path = folder_.file("shot.png");
  ASSERT_TRUE(target.save_png(path));
  SurfacePtr back(IMG_Load(path.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->w, 64);
  EXPECT_EQ(back->h, 32);
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
  auto at = [&](int x, int y) {
    Uint32 v = reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch)[x];
    Rgba8 p;
    SDL_GetRGBA(v, rgba->format, &p.r, &p.g, &p.b, &p.a);
    return p;
  };
  EXPECT_TRUE(is_red(at(48, 16)));
  EXPECT_TRUE(is_black(at(16, 16)));
  EXPECT_FALSE(target.save_png(folder_.file("no/such/folder/shot.png")));
}

namespace engine {
namespace {

// On the software target big pictures are drawn in small pieces (SDL's
// software rasteriser crashed on a full-screen background at 1920x1080); the
// pieces must join into the whole picture, each part where it belongs.
TEST_F(SdlRendererTest, AFullScreenPictureComesOutWholeOnTheLargeSoftwareTarget) {
  {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect right{960, 0, 960, 1080};
    SDL_FillRect(s.get(), &right, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s.get(), folder_.file("big.png").c_str()), 0);
  }
  AssetStore::instance().add_entry({"test/big", "sprite", "big.png", 1920, 1080});
  OffscreenTarget target(1920, 1080);
  ASSERT_TRUE(target.ok());
  DrawList list = list_of({1920, 1080});
  list.items.push_back(image("test/big", {-960, -540}, {960, 540}));
  target.draw(list);
  auto is_white = [](Rgba8 p) { return p.r > 240 && p.g > 240 && p.b > 240; };
  EXPECT_NEAR(count(target, is_red), 960 * 1080, 960 * 1080 / 100);
  for (auto [x, y] : {std::pair{1, 1}, {1, 1078}, {400, 540}, {955, 300}}) EXPECT_TRUE(is_red(target.pixel(x, y))) << x;
  for (auto [x, y] : {std::pair{1918, 1}, {1918, 1078}, {1500, 540}, {965, 800}})
    EXPECT_TRUE(is_white(target.pixel(x, y))) << x;
}

// A scene's loading thread decodes its sprites; the first draw only uploads.
TEST_F(SdlRendererTest, SpritesDecodedOnTheLoadingThreadAreDrawnWithoutReadingTheFileAgain) {
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  SpriteTextures& sprites = target.renderer()->sprites();
  auto hook = sprites.preload_hook();
  std::thread loading([&] {
    for (const char* id : {"test/red", "test/gone", "a/clip/not/a/sprite", "never/listed"}) hook(id);
  });
  loading.join();
  EXPECT_EQ(sprites.waiting_count(), 1u) << "only the readable sprite waits";
  // Gone from disk: only the decoded pixels can draw it now.
  std::filesystem::remove(folder_.file("red.png"));
  DrawList list = list_of({16, 16});
  list.items.push_back(image("test/red", {-8, -8}, {8, 8}));
  target.draw(list);
  EXPECT_EQ(count(target, is_red), 16 * 16);
  EXPECT_EQ(sprites.waiting_count(), 0u);
  // Once on the GPU, a later preload does not decode it again.
  ASSERT_TRUE(testing::write_png(folder_.file("red.png"), 8, 8, {255, 0, 0, 255}));
  hook("test/red");
  EXPECT_EQ(sprites.waiting_count(), 0u);
}

// The first screen's pictures are read while the window opens, before its
// renderer exists; the renderer then takes them, with the failures, and
// never reads those files again.
TEST_F(SdlRendererTest, SpritesDecodedBeforeTheRendererAreHandedOverAndNotReadAgain) {
  DecodedSprites early;
  std::thread reading([&] { early.decode_all({"test/red", "test/white", "test/gone", "never/listed"}); });
  reading.join();
  EXPECT_EQ(early.waiting(), 2u);
  EXPECT_NE(early.failure("test/gone"), "");
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  SpriteTextures& sprites = target.renderer()->sprites();
  sprites.preload_hook()("test/svg");
  sprites.take_decoded(early);
  EXPECT_EQ(early.waiting(), 0u);
  EXPECT_EQ(early.failure("test/gone"), "");
  EXPECT_EQ(sprites.waiting_count(), 3u);
  std::filesystem::remove(folder_.file("red.png"));
  std::filesystem::remove(folder_.file("white.png"));
  DrawList list = list_of({16, 16});
  list.items.push_back(image("test/red", {-8, -8}, {0, 8}));
  list.items.push_back(image("test/white", {0, -8}, {8, 8}));
  list.items.push_back(image("test/gone", {-8, -8}, {8, 8}));
  target.draw(list);
  EXPECT_EQ(count(target, is_red, 0, 0, 8, 16), 8 * 16);
  EXPECT_EQ(count(
                target, [](Rgba8 p) { return p.r > 240 && p.g > 240 && p.b > 240; }, 8, 0, 16, 16),
            8 * 16);
}

TEST(ShownScaleTest, AnOutputGetsItsShareOfTheCookedScreenAndNeverMore) {
  struct Case {
    int out_w, out_h, cooked_w, cooked_h;
    float want;
  };
  for (const Case& c :
       {Case{1280, 720, 2560, 1440, 0.5f}, Case{1280, 1024, 2560, 1440, 0.5f}, Case{1000, 360, 2560, 1440, 0.25f},
        Case{3840, 2160, 2560, 1440, 1.0f}, Case{1280, 720, 0, 1440, 1.0f}, Case{0, 0, 2560, 1440, 1.0f}}) {
    EXPECT_FLOAT_EQ(DecodedSprites::scale_for(c.out_w, c.out_h, c.cooked_w, c.cooked_h), c.want)
        << c.out_w << "x" << c.out_h << " for " << c.cooked_w << "x" << c.cooked_h;
  }
}

// On threads or on the caller's alone (as in a web page whose workers are
// not loaded yet), the first screen's sprites are all decoded when
// decode_now returns, and a bad one is remembered.
TEST_F(SdlRendererTest, DecodeNowHasEverySpriteReadyWhenItReturns) {
  for (bool on_threads : {false, true}) {
    SCOPED_TRACE(on_threads ? "on threads" : "on the calling thread");
    ASSERT_TRUE(testing::write_png(folder_.file("red.png"), 8, 8, {255, 0, 0, 255}));
    OffscreenTarget target(16, 16);
    ASSERT_TRUE(target.ok());
    SpriteTextures& sprites = target.renderer()->sprites();
    sprites.set_decode_on_draw(false);
    sprites.set_decode_now_on_threads(on_threads);
    log().take_lines();
    sprites.decode_now({"test/red", "test/white", "test/gone", "never/listed"});
    EXPECT_EQ(sprites.waiting_count(), 2u);
    // Gone from disk: only the pixels decoded before can draw it.
    std::filesystem::remove(folder_.file("red.png"));
    DrawList list = list_of({16, 16});
    list.items.push_back(image("test/red", {-8, -8}, {8, 8}));
    list.items.push_back(image("test/gone", {-8, -8}, {8, 8}));
    target.draw(list);
    EXPECT_EQ(count(target, is_red), 16 * 16) << "drawn in the first frame";
    EXPECT_TRUE(log().contains("gone.png"));
  }
}

TEST_F(SdlRendererTest, TexturesOfAScreenLeftBehindAreReleasedAndComeBackWhenDrawnAgain) {
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  SpriteTextures& sprites = target.renderer()->sprites();
  DrawList both = list_of({16, 16});
  both.items.push_back(image("test/red", {-8, -8}, {0, 8}));
  both.items.push_back(image("test/white", {0, -8}, {8, 8}));
  target.draw(both);
  EXPECT_EQ(sprites.texture_count(), 2u);
  // Only white stays on screen; red is let go once it has gone unused long enough.
  DrawList white = list_of({16, 16});
  white.items.push_back(image("test/white", {-8, -8}, {8, 8}));
  for (long long f = 0; f < SpriteTextures::kKeepFrames / 2; ++f) target.draw(white);
  EXPECT_EQ(sprites.texture_count(), 2u) << "released too soon";
  for (long long f = 0; f < SpriteTextures::kKeepFrames; ++f) target.draw(white);
  EXPECT_EQ(sprites.texture_count(), 1u);
  target.draw(both);
  EXPECT_EQ(sprites.texture_count(), 2u);
  EXPECT_EQ(count(target, is_red), 8 * 16);
  // Pixels decoded for a scene are uploaded behind the frames, drawn or not,
  // and let go like the rest once they go unused.
  sprites.preload_hook()("test/svg");
  EXPECT_EQ(sprites.waiting_count(), 1u);
  target.draw(white);
  EXPECT_EQ(sprites.waiting_count(), 0u);
  EXPECT_EQ(sprites.texture_count(), 3u);
  for (long long f = 0; f < SpriteTextures::kKeepFrames + 240; ++f) target.draw(white);
  EXPECT_EQ(sprites.texture_count(), 1u);
}

// The active scene's hidden panels (the loading panel) stay ready however
// long they go undrawn.
TEST_F(SdlRendererTest, TexturesOfTheActiveSceneAreKeptWhileUndrawn) {
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  SpriteTextures& sprites = target.renderer()->sprites();
  sprites.keep_for_scene({"test/red", "a/clip"});
  DrawList both = list_of({16, 16});
  both.items.push_back(image("test/red", {-8, -8}, {0, 8}));
  both.items.push_back(image("test/white", {0, -8}, {8, 8}));
  target.draw(both);
  DrawList none = list_of({16, 16});
  for (long long f = 0; f < SpriteTextures::kKeepFrames + 240; ++f) target.draw(none);
  EXPECT_EQ(sprites.texture_count(), 1u) << "white is let go, the scene's red is kept";
  std::filesystem::remove(folder_.file("red.png"));
  target.draw(both);
  EXPECT_EQ(count(target, is_red), 8 * 16);
}

// A new scene lets the last one's textures go two frames after it shows,
// keeping its own and whatever is still drawn (objects kept across loads).
TEST_F(SdlRendererTest, ASceneSwitchReleasesTheOldScenesTexturesAtOnce) {
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  SpriteTextures& sprites = target.renderer()->sprites();
  sprites.keep_for_scene({"test/red", "test/white"});
  DrawList both = list_of({16, 16});
  both.items.push_back(image("test/red", {-8, -8}, {0, 8}));
  both.items.push_back(image("test/white", {0, -8}, {8, 8}));
  for (int f = 0; f < 3; ++f) target.draw(both);
  EXPECT_EQ(sprites.texture_count(), 2u);
  sprites.preload_hook()("test/svg");
  sprites.keep_for_scene({"test/svg"});
  DrawList kept = list_of({16, 16});
  kept.items.push_back(image("test/white", {-8, -8}, {8, 8}));
  for (int f = 0; f < 3; ++f) target.draw(kept);
  EXPECT_EQ(sprites.texture_count(), 2u) << "white (still drawn) and the new scene's svg; red is gone";
  target.draw(both);
  EXPECT_EQ(count(target, is_red), 8 * 16) << "and comes back when drawn again";
}

// In the window a sprite missing at draw time never stops the frame: the
// worker decodes it and a later frame draws it.
TEST_F(SdlRendererTest, ASpriteMissingAtDrawTimeIsDecodedOffTheFrameAndDrawnLater) {
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  SpriteTextures& sprites = target.renderer()->sprites();
  sprites.set_decode_on_draw(false);
  log().take_lines();
  DrawList list = list_of({16, 16});
  list.items.push_back(image("test/red", {-8, -8}, {8, 8}));
  list.items.push_back(image("test/gone", {-8, -8}, {8, 8}));
  list.items.push_back(image("never/listed", {-8, -8}, {8, 8}));
  target.draw(list);
  EXPECT_EQ(count(target, is_red), 0) << "decoded inside the frame";
  EXPECT_TRUE(log().contains("never/listed"));
  sprites.wait_for_decodes();
  target.draw(list);
  EXPECT_EQ(count(target, is_red), 16 * 16);
  // An unreadable one is said once, then left alone.
  EXPECT_TRUE(log().contains("gone.png"));
  log().take_lines();
  for (int f = 0; f < 3; ++f) target.draw(list);
  sprites.wait_for_decodes();
  EXPECT_FALSE(log().contains("gone.png"));
  EXPECT_EQ(sprites.not_ready_count(), 0u);
}

// A picture with no transparent pixel is copied without blending at full
// alpha, and blended again when faded.
TEST_F(SdlRendererTest, OpaquePicturesSkipBlendingOnlyAtFullAlpha) {
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  ASSERT_TRUE(testing::write_png(folder_.file("clear.png"), 8, 8, {255, 0, 0, 128}));
  AssetStore::instance().add_entry({"test/clear", "sprite", "clear.png", 8, 8});
  SpriteTextures& sprites = target.renderer()->sprites();
  auto mode = [&](const char* id) {
    SDL_BlendMode m = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(sprites.get(id), &m);
    return m;
  };
  DrawList list = list_of({16, 16});
  list.clear_color = {1, 1, 1, 1};
  list.items.push_back(image("test/red", {-8, -8}, {8, 8}));
  target.draw(list);
  EXPECT_EQ(mode("test/red"), SDL_BLENDMODE_NONE);
  EXPECT_EQ(count(target, is_red), 16 * 16);
  list.items[0] = image("test/red", {-8, -8}, {8, 8}, {1, 1, 1, 0.5f});
  target.draw(list);
  EXPECT_EQ(mode("test/red"), SDL_BLENDMODE_BLEND);
  auto is_pink = [](Rgba8 p) { return p.r > 240 && p.g > 100 && p.g < 160 && p.b > 100 && p.b < 160; };
  EXPECT_EQ(count(target, is_pink), 16 * 16) << "a faded opaque picture still blends";
  list.items[0] = image("test/clear", {-8, -8}, {8, 8});
  target.draw(list);
  EXPECT_EQ(mode("test/clear"), SDL_BLENDMODE_BLEND);
}

// A large picture decoded ahead goes up a strip a frame; drawn before it is
// whole, the rest goes up at once and it shows whole.
TEST_F(SdlRendererTest, LargePicturesDecodedAheadGoUpInStripsAndShowWholeWhenWanted) {
  for (const char* name : {"wide1.png", "wide2.png"})
    ASSERT_TRUE(testing::write_png(folder_.file(name), 1024, 768, {255, 0, 0, 255}));
  AssetStore::instance().add_entry({"test/wide1", "sprite", "wide1.png", 1024, 768});
  AssetStore::instance().add_entry({"test/wide2", "sprite", "wide2.png", 1024, 768});
  ASSERT_GT(1024 * 768, 2 * SpriteTextures::kStripPixels);
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  SpriteTextures& sprites = target.renderer()->sprites();
  sprites.set_upload_budget_ms(0);  // one step a frame
  sprites.preload_hook()("test/wide1");
  DrawList none = list_of({16, 16});
  int frames = 0;
  while (sprites.waiting_count() > 0 && frames < 100) {
    EXPECT_EQ(sprites.texture_count(), 0u) << "drawable before it is whole";
    target.draw(none);
    ++frames;
  }
  EXPECT_GE(frames, 4) << "the texture made, then three strips";
  EXPECT_EQ(sprites.texture_count(), 1u);
  sprites.preload_hook()("test/wide2");
  target.draw(none);
  ASSERT_EQ(sprites.waiting_count(), 1u) << "part of it is up";
  std::filesystem::remove(folder_.file("wide2.png"));
  DrawList list = list_of({16, 16});
  list.items.push_back(image("test/wide2", {-8, -8}, {8, 8}));
  target.draw(list);
  EXPECT_EQ(count(target, is_red), 16 * 16);
  EXPECT_EQ(sprites.waiting_count(), 0u);
}

}  // namespace
}  // namespace engine

// One-pixel black and white columns: a shrink that skipped pixels would come
// out pure black or white in places, one that reads them all mixes them.
TEST(ShrinkPictureTest, ShrinksToTheScaleWithoutSkippingPixels) {
  struct Case {
    int w, h;
    float scale;
    int want_w, want_h;
  };
  for (const Case& c : {Case{400, 200, 0.5f, 200, 100}, Case{400, 200, 0.25f, 100, 50}, Case{400, 200, 0.3f, 120, 60},
                        Case{400, 200, 0.75f, 300, 150}, Case{3, 500, 0.01f, 1, 5}}) {
    SurfacePtr stripes = make_argb_surface(c.w, c.h);
    ASSERT_TRUE(stripes);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        static_cast<Uint32*>(stripes->pixels)[y * stripes->pitch / 4 + x] = x % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    SurfacePtr out = shrink_picture(std::move(stripes), c.scale);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->w, c.want_w) << c.scale;
    EXPECT_EQ(out->h, c.want_h) << c.scale;
    if (c.want_w < 2) continue;
    int unmixed = 0;
    for (int y = 0; y < out->h; ++y)
      for (int x = 1; x + 1 < out->w; ++x) {
        const Uint32 red = (static_cast<Uint32*>(out->pixels)[y * out->pitch / 4 + x] >> 16) & 0xFF;
        unmixed += red < 20 || red > 235;
      }
    EXPECT_EQ(unmixed, 0) << c.scale;
  }
}

TEST(ShrinkPictureTest, NearlyFullSizeOrEnlargedIsKeptAsItIs) {
  for (float scale : {kShrinkBelow, 1.0f, 2.0f}) {
    SurfacePtr pixels = make_argb_surface(40, 30);
    SDL_Surface* raw = pixels.get();
    SurfacePtr out = shrink_picture(std::move(pixels), scale);
    EXPECT_EQ(out.get(), raw) << scale;
  }
  EXPECT_EQ(shrink_picture(nullptr, 0.5f), nullptr);
}

// Pictures are shrunk as decoded, before they are converted for the GPU:
// whatever the order of their four channels, each comes out as it went in.
TEST(ShrinkPictureTest, KeepsTheDecodedOrderOfChannelsAndLeavesOtherSizesOfPixelAlone) {
  for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGRA8888}) {
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, format));
    ASSERT_TRUE(pixels);
    SDL_FillRect(pixels.get(), nullptr, SDL_MapRGBA(pixels->format, 200, 100, 50, 160));
    SurfacePtr out = shrink_picture(std::move(pixels), 0.25f);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->format->format, format) << SDL_GetPixelFormatName(format);
    EXPECT_EQ(out->w, 16);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(static_cast<Uint32*>(out->pixels)[5 * out->pitch / 4 + 5], out->format, &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{200, 100, 50, 160}))
        << SDL_GetPixelFormatName(format);
  }
  SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 24, SDL_PIXELFORMAT_RGB24));
  ASSERT_TRUE(rgb);
  SDL_Surface* raw = rgb.get();
  EXPECT_EQ(shrink_picture(std::move(rgb), 0.25f).get(), raw);
}

// Told the cooked screen, a smaller output gets its pictures at its share of
// that size, drawn where and as they were; a larger one never more than cooked.
TEST_F(SdlRendererTest, PicturesForASmallerOutputAreShrunkAndDrawnTheSame) {
  // Red with a transparent left half: the copy is cut to the visible half.
  SurfacePtr half = make_argb_surface(512, 384);
  ASSERT_TRUE(half);
  SDL_Rect right{256, 0, 256, 384};
  SDL_FillRect(half.get(), &right, 0xFFFF0000u);
  ASSERT_EQ(IMG_SavePNG(half.get(), folder_.file("half.png").c_str()), 0);
  AssetStore::instance().add_entry({"test/half", "sprite", "half.png", 512, 384});
  struct Case {
    int cooked;  // the cooked screen's side
    int want_w;  // the texture's width
  };
  for (const Case& c : {Case{64, 128}, Case{8, 512}, Case{0, 512}}) {
    OffscreenTarget target(16, 16);
    ASSERT_TRUE(target.ok());
    SpriteTextures& sprites = target.renderer()->sprites();
    sprites.set_cooked_screen(c.cooked, c.cooked);
    sprites.preload_hook()("test/half");
    DrawList list = list_of({16, 16});
    list.items.push_back(image("test/half", {-8, -8}, {8, 8}));
    target.draw(list);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(sprites.get("test/half"), nullptr, nullptr, &w, &h), 0) << c.cooked;
    EXPECT_EQ(w, c.want_w) << c.cooked;
    EXPECT_EQ(h, c.want_w * 3 / 4) << c.cooked;
    target.draw(list);
    EXPECT_EQ(count(target, is_red, 8, 0, 16, 16), 8 * 16) << c.cooked;
    EXPECT_EQ(count(target, is_black, 0, 0, 8, 16), 8 * 16) << c.cooked;
  }
}

// In a window a large picture drawn before it is up never goes up whole in
// that frame: it goes up before the others waiting, a strip a frame, and
// shows once whole; one already part way up keeps going the same way.
TEST_F(SdlRendererTest, ALargePictureWantedBeforeItIsUpComesInStripsWithoutStoppingTheFrame) {
  for (const char* name : {"wide1.png", "wide2.png", "wide3.png"})
    ASSERT_TRUE(testing::write_png(folder_.file(name), 1024, 768, {255, 0, 0, 255}));
  for (const char* id : {"test/wide1", "test/wide2", "test/wide3"})
    AssetStore::instance().add_entry({id, "sprite", std::string(id).substr(5) + ".png", 1024, 768});
  OffscreenTarget target(16, 16);
  ASSERT_TRUE(target.ok());
  SpriteTextures& sprites = target.renderer()->sprites();
  sprites.set_decode_on_draw(false);
  sprites.set_upload_budget_ms(0);  // one step a frame
  auto hook = sprites.preload_hook();
  for (const char* id : {"test/wide1", "test/wide2", "test/wide3"}) hook(id);
  struct Step {
    const char* wanted;
    std::size_t up_after;  // textures whole once it shows
  };
  // wide3, the last decoded, first; then wide1, by then on its way up.
  for (const Step& step : {Step{"test/wide3", 1}, Step{"test/wide1", 2}}) {
    DrawList list = list_of({16, 16});
    list.items.push_back(image(step.wanted, {-8, -8}, {8, 8}));
    target.draw(list);
    EXPECT_EQ(count(target, is_red), 0) << step.wanted << " went up whole in the frame that wanted it";
    int frames = 1;
    while (count(target, is_red) == 0 && frames < 100) {
      target.draw(list);
      ++frames;
    }
    EXPECT_EQ(count(target, is_red), 16 * 16) << step.wanted;
    EXPECT_GE(frames, 3) << step.wanted << ": strips, not one step";
    EXPECT_EQ(sprites.texture_count(), step.up_after) << step.wanted;
  }
  EXPECT_GE(sprites.waiting_count(), 1u) << "wide2 is not up yet";
}

}  // namespace
}  // namespace engine
