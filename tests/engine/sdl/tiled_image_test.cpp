// Images whose texture coordinates run past the texture's edges repeat it,
// on the software renderer that pins pixels.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/core/asset.h"
#include "engine/sdl/offscreen_target.h"
#include "sdl_test_support.h"

namespace engine {
namespace {

enum class Shade { Red, Green, Blue, Other };

Shade shade(Rgba8 p) {
  if (p.r > 200 && p.g < 40 && p.b < 40) return Shade::Red;
  if (p.g > 200 && p.r < 40 && p.b < 40) return Shade::Green;
  if (p.b > 200 && p.r < 40 && p.g < 40) return Shade::Blue;
  return Shade::Other;
}

class SdlTiledImage : public ::testing::Test {
 protected:
  void SetUp() override {
    // 16x16: the left half red, the right half green; the top row blue, so
    // the vertical direction can be told too.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    SDL_Rect left{0, 0, 8, 16}, right{8, 0, 8, 16}, top{0, 0, 16, 4};
    SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s.get(), &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_FillRect(s.get(), &top, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s.get(), folder_.file("halves.png").c_str()), 0);
    AssetStore& store = AssetStore::instance();
    store.clear();
    store.set_root(folder_.path().string());
    store.add_entry({"test/halves", "sprite", "halves.png", 16, 16});
  }
  void TearDown() override {
    AssetStore::instance().clear();
    AssetStore::instance().set_root("");
  }

  // A 160x160 image filling a 160x160 target.
  static DrawList list_of(Vec2 offset, Vec2 scale) {
    DrawList list;
    list.screen_size = {160, 160};
    list.clear_color = {0, 0, 0, 1};
    DrawItem item;
    item.image.sprite_id = "test/halves";
    item.image.corners[0] = {-80, -80};
    item.image.corners[1] = {80, -80};
    item.image.corners[2] = {80, 80};
    item.image.corners[3] = {-80, 80};
    item.image.uv_offset = offset;
    item.image.uv_scale = scale;
    list.items.push_back(item);
    return list;
  }

  test_support::TempFolder folder_;
};

TEST_F(SdlTiledImage, OffsetsAndRepeatsShowTheTextureAgainPastItsEdge) {
  using S = Shade;
  struct Case {
    Vec2 offset, scale;
    S columns[8];  // colour at x = 10, 30, ..., 150 along the row y = 120 (below the blue band)
  };
  const Case cases[] = {
      {{0, 0}, {1, 1}, {S::Red, S::Red, S::Red, S::Red, S::Green, S::Green, S::Green, S::Green}},
      // A quarter to the left: the last quarter is the start of the next copy, not a smeared edge.
      {{0.25f, 0}, {1, 1}, {S::Red, S::Red, S::Green, S::Green, S::Green, S::Green, S::Red, S::Red}},
      {{-0.25f, 0}, {1, 1}, {S::Green, S::Green, S::Red, S::Red, S::Red, S::Red, S::Green, S::Green}},
      {{7.25f, 0}, {1, 1}, {S::Red, S::Red, S::Green, S::Green, S::Green, S::Green, S::Red, S::Red}},
      {{0, 0}, {2, 1}, {S::Red, S::Red, S::Green, S::Green, S::Red, S::Red, S::Green, S::Green}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << " scale " << c.scale.x);
    OffscreenTarget target(160, 160);
    ASSERT_TRUE(target.ok());
    target.draw(list_of(c.offset, c.scale));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(shade(target.pixel(10 + 20 * k, 120)), c.columns[k]) << "x " << 10 + 20 * k;
  }
}

TEST_F(SdlTiledImage, AVerticalOffsetMovesTheTextureUp) {
  // The blue band is the texture's top quarter. Moving v up by a half puts
  // the band in the middle of the image, and the copy below shows too.
  OffscreenTarget target(160, 160);
  ASSERT_TRUE(target.ok());
  target.draw(list_of({0, 0}, {1, 1}));
  EXPECT_EQ(shade(target.pixel(40, 10)), Shade::Blue);
  EXPECT_EQ(shade(target.pixel(40, 90)), Shade::Red);
  target.draw(list_of({0, 0.5f}, {1, 1}));
  EXPECT_EQ(shade(target.pixel(40, 10)), Shade::Red);
  EXPECT_EQ(shade(target.pixel(40, 90)), Shade::Blue);
  EXPECT_EQ(shade(target.pixel(120, 130)), Shade::Green);
}

}  // namespace
}  // namespace engine
