// A covering image fills a screen of any shape at its own aspect: a round
// thing in its picture stays round, and no band of the clear colour shows.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/core/asset.h"
#include "engine/core/world.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "sdl_test_support.h"

namespace engine {
namespace {

using testing::Box;

bool is_red(Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool is_blue(Rgba8 p) { return p.b > 200 && p.r < 60 && p.g < 60; }

class SdlCoverImage : public ::testing::Test {
 protected:
  void SetUp() override {
    // 16:9 art, blue, with a red disc of radius 300 at its centre.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    auto* px = static_cast<Uint32*>(s->pixels);
    const Uint32 red = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    for (int y = 0; y < 1080; ++y)
      for (int x = 0; x < 1920; ++x)
        if ((x - 960) * (x - 960) + (y - 540) * (y - 540) <= 300 * 300) px[y * s->pitch / 4 + x] = red;
    ASSERT_EQ(IMG_SavePNG(s.get(), folder_.file("disc.png").c_str()), 0);
    AssetStore& store = AssetStore::instance();
    store.clear();
    register_sprite_loader();
    store.set_root(folder_.path().string());
    store.add_entry({"test/disc", "sprite", "disc.png", 1920, 1080});
  }
  void TearDown() override {
    AssetStore::instance().clear();
    AssetStore::instance().set_root("");
  }

  // A canvas with one background stretched over it, drawn at `screen`.
  static void draw(OffscreenTarget& target, bool cover) {
    World w;
    Object* root = w.create_object("Canvas");
    root->add_component<Canvas>();
    Object* bg = w.create_object("Background", root);
    bg->add_rect();
    bg->set_anchors({0, 0}, {1, 1});
    bg->set_size_delta({0, 0});
    Image* img = bg->add_component<Image>();
    img->sprite = AssetRef<Sprite>("test/disc");
    img->cover = cover;
    Vec2 screen{static_cast<float>(target.width()), static_cast<float>(target.height())};
    fit_canvases(w, screen);
    target.draw(build_draw_list(w, screen));
  }

  static Box red_box(const OffscreenTarget& t) {
    Box b;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (is_red(t.pixel(x, y))) b.add(x, y);
    return b;
  }

  test_support::TempFolder folder_;
};

TEST_F(SdlCoverImage, TheDiscStaysRoundAndTheScreenFullAtEveryShape) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{1024, 768}, Case{1920, 1080}, Case{2520, 1080}}) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    OffscreenTarget target(c.w, c.h);
    ASSERT_TRUE(target.ok());
    draw(target, true);
    Box disc = red_box(target);
    ASSERT_FALSE(disc.empty());
    EXPECT_NEAR(disc.width(), disc.height(), 3);
    // Centred, and as big as the art is scaled to cover the screen.
    float scale = std::max(static_cast<float>(c.w) / 1920.0f, static_cast<float>(c.h) / 1080.0f);
    EXPECT_NEAR(disc.height(), 600 * scale, 4);
    EXPECT_NEAR((disc.x0 + disc.x1) / 2.0, c.w / 2.0, 2);
    EXPECT_NEAR((disc.y0 + disc.y1) / 2.0, c.h / 2.0, 2);
    // The art reaches every edge: no band of the clear colour.
    for (auto [x, y] : {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}, {c.w / 2, 0}, {0, c.h / 2}})
      EXPECT_TRUE(is_blue(target.pixel(x, y))) << x << "," << y;
  }
}

TEST_F(SdlCoverImage, WithoutCoverTheSameArtIsStretched) {
  // What the option mends: stretched over a 4:3 screen the disc is an oval.
  OffscreenTarget target(1024, 768);
  ASSERT_TRUE(target.ok());
  draw(target, false);
  Box disc = red_box(target);
  ASSERT_FALSE(disc.empty());
  EXPECT_GT(disc.height() - disc.width(), 60);
}

}  // namespace
}  // namespace engine
