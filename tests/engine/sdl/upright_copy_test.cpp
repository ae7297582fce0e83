// Upright images and labels are drawn as plain texture copies; they must land
// on the pixels the triangle path gives for the same list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/upright_rect.h"
#include "sdl_test_support.h"

namespace engine {
namespace {

TEST(UprightRect, TellsUprightAndMirroredQuadsFromTurnedOnes) {
  struct Case {
    const char* name;
    Vec2 quad[4];  // bottom-left, bottom-right, top-right, top-left; y down
    bool upright;
    UprightRect rect;
  };
  const Case cases[] = {
      {"whole pixels", {{10, 40}, {30, 40}, {30, 20}, {10, 20}}, true, {10, 20, 20, 20, false, false}},
      // A pixel is covered when its centre is inside: 10.4 starts at 10, 10.6 at 11.
      {"fractions", {{10.4f, 40.6f}, {30.6f, 40.6f}, {30.6f, 20.4f}, {10.4f, 20.4f}}, true, {10, 20, 21, 21}},
      {"fractions up", {{10.6f, 40.4f}, {30.4f, 40.4f}, {30.4f, 20.6f}, {10.6f, 20.6f}}, true, {11, 21, 19, 19}},
      {"mirrored across", {{30, 40}, {10, 40}, {10, 20}, {30, 20}}, true, {10, 20, 20, 20, true, false}},
      {"upside down", {{10, 20}, {30, 20}, {30, 40}, {10, 40}}, true, {10, 20, 20, 20, false, true}},
      {"half turn", {{30, 20}, {10, 20}, {10, 40}, {30, 40}}, true, {10, 20, 20, 20, true, true}},
      {"float noise", {{10, 40.004f}, {30.003f, 40}, {30, 20}, {10.002f, 20}}, true, {10, 20, 20, 20}},
      {"empty", {{10, 20}, {10, 20}, {10, 20}, {10, 20}}, true, {10, 20, 0, 0}},
      {"quarter turn", {{10, 20}, {10, 40}, {30, 40}, {30, 20}}, false, {}},
      {"slightly turned", {{10, 40}, {30, 40.1f}, {30, 20.1f}, {10, 20}}, false, {}},
      {"sheared", {{10, 40}, {30, 40}, {32, 20}, {12, 20}}, false, {}},
      {"far away", {{-1e9f, 40}, {30, 40}, {30, 20}, {-1e9f, 20}}, false, {}},
      {"not a number", {{NAN, 40}, {30, 40}, {30, 20}, {NAN, 20}}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UprightRect r{-7, -7, -7, -7, false, false};
    ASSERT_EQ(upright_rect(c.quad, r), c.upright);
    if (!c.upright) continue;
    EXPECT_EQ(r.x, c.rect.x);
    EXPECT_EQ(r.y, c.rect.y);
    EXPECT_EQ(r.w, c.rect.w);
    EXPECT_EQ(r.h, c.rect.h);
    EXPECT_EQ(r.flip_x, c.rect.flip_x);
    EXPECT_EQ(r.flip_y, c.rect.flip_y);
  }
}

// Draws the same list through both paths and compares them pixel by pixel.
class UprightCopyTest : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 240;

  void SetUp() override {
    // Four coloured quarters with a translucent band across the middle: a
    // wrong flip, offset or tint shows as a whole block of wrong pixels.
    // Sprites are drawn near their own size, where the two ways of sampling
    // put a texel edge within a pixel of each other.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    auto fill = [&](int x, int y, int w, int h, SDL_Color c) {
      SDL_Rect r{x, y, w, h};
      SDL_FillRect(s.get(), &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, 48, 48, {255, 0, 0, 255});
    fill(48, 0, 48, 48, {0, 255, 0, 255});
    fill(0, 48, 48, 48, {0, 0, 255, 255});
    fill(48, 48, 48, 48, {255, 255, 255, 255});
    fill(0, 40, 96, 16, {255, 255, 0, 128});
    ASSERT_EQ(IMG_SavePNG(s.get(), folder_.file("quarters.png").c_str()), 0);
    // The same picture with wholly transparent margins, which copies leave out.
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    fill(20, 30, 40, 50, {255, 128, 0, 255});
    fill(20, 30, 20, 10, {0, 255, 255, 200});
    ASSERT_EQ(IMG_SavePNG(s.get(), folder_.file("framed.png").c_str()), 0);
    AssetStore& store = AssetStore::instance();
    store.clear();
    store.set_root(folder_.path().string());
    store.add_entry({"test/quarters", "sprite", "quarters.png", 96, 96});
    store.add_entry({"test/framed", "sprite", "framed.png", 96, 96});
  }
  void TearDown() override {
    AssetStore::instance().clear();
    AssetStore::instance().set_root("");
  }

  static DrawItem image(Vec2 lo, Vec2 hi, Color tint = {1, 1, 1, 1}, std::string sprite = "test/quarters") {
    DrawItem item;
    item.image.sprite_id = std::move(sprite);
    item.image.corners[0] = {lo.x, lo.y};
    item.image.corners[1] = {hi.x, lo.y};
    item.image.corners[2] = {hi.x, hi.y};
    item.image.corners[3] = {lo.x, hi.y};
    item.image.tint = tint;
    return item;
  }
  static void mirror_across(DrawItem& item) {
    std::swap(item.image.corners[0], item.image.corners[1]);
    std::swap(item.image.corners[2], item.image.corners[3]);
  }
  static void mirror_down(DrawItem& item) {
    std::swap(item.image.corners[0], item.image.corners[3]);
    std::swap(item.image.corners[1], item.image.corners[2]);
  }
  static void turn(DrawItem& item, float degrees) {
    float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    for (Vec3& p : item.image.corners) p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
  }
  static DrawItem label(const std::string& words, Vec2 lo, Vec2 hi, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text.text = words;
    item.text.font = "sans";
    item.text.size = 28;
    item.text.color = color;
    item.text.corners[0] = {lo.x, lo.y};
    item.text.corners[1] = {hi.x, lo.y};
    item.text.corners[2] = {hi.x, hi.y};
    item.text.corners[3] = {lo.x, hi.y};
    return item;
  }
  static DrawList list_of(float ppu = 1) {
    DrawList list;
    list.screen_size = {kW, kH};
    list.pixels_per_unit = ppu;
    list.clear_color = {0.2f, 0.3f, 0.4f, 1};
    return list;
  }

  static bool close(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Pixels of `a` whose colour is not found around the same place in `b`:
  // within one pixel, or between the colours there (the copy filters texels
  // linearly where the software triangles take the nearest one, so a texel
  // edge may come out as a blend). A wrong flip, offset or tint shows as a
  // block of pixels far from anything nearby.
  template <typename At>
  static int mismatches(const OffscreenTarget& a, At b, int tolerance = 6) {
    int bad = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        Rgba8 p = a.pixel(x, y);
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy) {
          for (int dx = -1; dx <= 1 && !found; ++dx) {
            Rgba8 q = b(x + dx, y + dy);
            found = close(p, q, tolerance);
            const int c[3] = {q.r, q.g, q.b};
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
          }
        }
        const int c[3] = {p.r, p.g, p.b};
        bool between = true;
        for (int i = 0; i < 3; ++i) between = between && c[i] >= lo[i] - tolerance && c[i] <= hi[i] + tolerance;
        bad += !found && !between;
      }
    }
    return bad;
  }
  static int mismatches(const OffscreenTarget& a, const OffscreenTarget& b) {
    return mismatches(a, [&](int x, int y) { return b.pixel(x, y); });
  }
  static int differing(const OffscreenTarget& a, const OffscreenTarget& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += !(a.pixel(x, y) == b.pixel(x, y));
    return n;
  }

  // Draws `list` through the copy path into `copy` and the triangles into
  // `tris`. Both take the nearest texel: linear filtering blends a texel edge
  // a little differently in SDL's software copy and its triangles, and what
  // is compared here is where the pixels land and their colour.
  static void draw_both(const DrawList& list, OffscreenTarget& copy, OffscreenTarget& tris) {
    for (const char* id : {"test/quarters", "test/framed"}) {
      SDL_SetTextureScaleMode(copy.renderer()->sprites().get(id), SDL_ScaleModeNearest);
      SDL_SetTextureScaleMode(tris.renderer()->sprites().get(id), SDL_ScaleModeNearest);
    }
    tris.renderer()->set_copy_upright(false);
    copy.draw(list);
    tris.draw(list);
  }

  test_support::TempFolder folder_;
};

TEST_F(UprightCopyTest, UprightImagesLandOnTheSamePixelsAsTheirTriangles) {
  struct Case {
    const char* name;
    DrawList list;
  };
  std::vector<Case> cases;
  {
    DrawList l = list_of();
    l.items.push_back(image({-100, -60}, {-4, 36}));            // its own size, whole pixels
    l.items.push_back(image({10.3f, 5.7f}, {150.6f, 110.2f}));  // larger, fractional edges
    l.items.push_back(image({20.5f, -100}, {81.6f, -30.2f}));   // smaller
    l.items.push_back(image({-200, 60}, {-90, 150}));           // partly off the screen
    cases.push_back({"upright", l});
  }
  {
    // A large image mirrored across only is checked against its own
    // reflection below: SDL's software triangles drop part of it.
    DrawList l = list_of(1.37f);
    DrawItem down = image({0.4f, -60}, {60, 0.5f});
    mirror_down(down);
    DrawItem both = image({-90, -50}, {-20, 20});
    mirror_across(both);
    mirror_down(both);
    l.items.insert(l.items.end(), {down, both});
    cases.push_back({"mirrored", l});
  }
  {
    DrawList l = list_of();
    l.items.push_back(image({-140, -100}, {140, 100}, {0.9f, 0.9f, 0.6f, 1}, ""));  // a backdrop to blend over
    l.items.push_back(image({-60, -40}, {0, 20}, {1, 0.5f, 0.25f, 0.6f}));
    DrawItem mirrored = image({10, -40}, {70, 20}, {0.3f, 1, 1, 0.35f});
    mirror_across(mirrored);
    l.items.push_back(mirrored);
    l.items.push_back(image({-30, 30}, {30, 90}, {0, 0, 0, 0.5f}, ""));  // a plain translucent rectangle
    cases.push_back({"tinted and translucent", l});
  }
  {
    // One texture drawn tinted, turned, then plain: no draw may keep another's tint.
    DrawList l = list_of();
    l.items.push_back(image({-150, -100}, {-90, -40}, {0.2f, 0.2f, 1, 0.5f}));
    DrawItem turned = image({-30, -30}, {30, 30}, {1, 1, 1, 1});
    turn(turned, 30);
    l.items.push_back(turned);
    l.items.push_back(image({80, 40}, {140, 100}));
    l.items.push_back(image({80, -100}, {140, -40}, {1, 0, 0, 0.75f}));
    l.items.push_back(image({-150, 40}, {-90, 100}));
    cases.push_back({"one texture, many tints", l});
  }
  {
    // Repeating upright images are copied a copy of the texture at a time.
    DrawList l = list_of();
    DrawItem twice = image({-140, -100}, {-20, 0});
    twice.image.uv_scale = {2, 3};
    twice.image.uv_offset = {0.25f, 0};
    DrawItem shifted = image({10.4f, -90.3f}, {131.2f, 70.6f}, {1, 0.5f, 0.5f, 0.7f});
    shifted.image.uv_scale = {1.5f, 1};
    shifted.image.uv_offset = {-0.3f, 0.6f};
    l.items.insert(l.items.end(), {twice, shifted});
    cases.push_back({"repeating", l});
  }
  {
    // Transparent margins left out of the copies: plain, mirrored, scaled, translucent, repeating.
    DrawList l = list_of();
    l.items.push_back(image({-150, -110}, {-54, -14}, {1, 1, 1, 1}, "test/framed"));
    DrawItem mirrored = image({-40, -110}, {56, -14}, {1, 1, 1, 0.6f}, "test/framed");
    mirror_across(mirrored);
    mirror_down(mirrored);
    l.items.push_back(mirrored);
    l.items.push_back(image({60.3f, -100.2f}, {150.8f, 30.6f}, {1, 1, 1, 1}, "test/framed"));
    DrawItem repeating = image({-150, 0}, {40, 110}, {1, 1, 1, 1}, "test/framed");
    repeating.image.uv_scale = {2, 1.5f};
    repeating.image.uv_offset = {0.3f, 0.1f};
    l.items.push_back(repeating);
    cases.push_back({"transparent margins", l});
  }
  {
    DrawList l = list_of();
    l.items.push_back(label("lemon drop", {-150, 20}, {150, 100}, {1, 1, 0, 1}));
    l.items.push_back(label("garden", {-150, -100}, {150, -20}, {1, 1, 1, 0.5f}));
    cases.push_back({"labels", l});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffscreenTarget copy(kW, kH), tris(kW, kH);
    ASSERT_TRUE(copy.ok() && tris.ok());
    draw_both(c.list, copy, tris);
    EXPECT_EQ(mismatches(copy, tris), 0);
    EXPECT_EQ(mismatches(tris, copy), 0);
    // The list draws something: the comparison is not between two empty screens.
    OffscreenTarget blank(kW, kH);
    blank.draw(list_of());
    EXPECT_GT(differing(copy, blank), 1000);
  }
}

TEST_F(UprightCopyTest, AMirroredImageIsTheReflectionOfTheUprightOne) {
  // Centred, so the reflection of the screen is the reflection of the image.
  const bool across_cases[] = {true, false};
  for (bool across : across_cases) {
    SCOPED_TRACE(across ? "across" : "down");
    DrawList plain = list_of(1.37f), mirrored = list_of(1.37f);
    plain.items.push_back(image({-61.3f, -47.9f}, {61.3f, 47.9f}, {1, 0.8f, 0.6f, 0.7f}));
    mirrored.items = plain.items;
    if (across)
      mirror_across(mirrored.items[0]);
    else
      mirror_down(mirrored.items[0]);
    OffscreenTarget a(kW, kH), b(kW, kH);
    a.draw(mirrored);
    b.draw(plain);
    EXPECT_EQ(mismatches(a, [&](int x, int y) { return across ? b.pixel(kW - 1 - x, y) : b.pixel(x, kH - 1 - y); }), 0);
  }
}

TEST_F(UprightCopyTest, AMirroredImageShowsItsQuartersSwapped) {
  // Both paths could agree and both be wrong; pin where the quarters go.
  OffscreenTarget target(kW, kH);
  DrawList list = list_of();
  DrawItem item = image({-48, -48}, {48, 48});  // pixels 112..208 across, 72..168 down
  mirror_across(item);
  list.items.push_back(item);
  target.draw(list);
  EXPECT_TRUE(close(target.pixel(130, 90), {0, 255, 0, 255}, 4));  // green, top right in the file
  EXPECT_TRUE(close(target.pixel(190, 90), {255, 0, 0, 255}, 4));  // red, top left in the file
  EXPECT_TRUE(close(target.pixel(130, 150), {255, 255, 255, 255}, 4));
  EXPECT_TRUE(close(target.pixel(190, 150), {0, 0, 255, 255}, 4));
}

TEST_F(UprightCopyTest, TurnedFilledAndMirroredRepeatingImagesStillDrawAsTriangles) {
  // None of these is a rectangle copy, so both settings must give the very same pixels.
  DrawList list = list_of();
  DrawItem turned = image({-140, -100}, {-60, -20});
  turn(turned, 12);
  DrawItem filled = image({-40, -100}, {40, -20});
  filled.image.fill = FillMethod::Radial360;
  filled.image.fill_amount = 0.6f;
  DrawItem repeating = image({60, -100}, {140, -20});
  repeating.image.uv_scale = {-2, 3};
  repeating.image.uv_offset = {0.25f, 0};
  list.items.insert(list.items.end(), {turned, filled, repeating});
  OffscreenTarget copy(kW, kH), tris(kW, kH);
  draw_both(list, copy, tris);
  EXPECT_EQ(differing(copy, tris), 0);
}

}  // namespace
}  // namespace engine
