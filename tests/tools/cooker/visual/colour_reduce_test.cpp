// Flat art goes through a palette of at most 256 colours: it must look the
// same (flat areas exact, edges close, clear and opaque kept as they are), not
// depend on the order of the pixels, and art a palette would band is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/cooker/visual/colour_reduce.h"

namespace cooker {
namespace {

std::uint32_t key(Rgba p) {
  return static_cast<std::uint32_t>(p.r) << 24 | static_cast<std::uint32_t>(p.g) << 16 |
         static_cast<std::uint32_t>(p.b) << 8 | p.a;
}

std::size_t distinct(const Image& img) {
  std::set<std::uint32_t> seen;
  for (const Rgba& p : img.px) seen.insert(key(p));
  return seen.size();
}

// What an emoji looks like close up: a red disc with a soft rim on clear, an
// orange band through it with a soft boundary, and a small dark eye — a few
// flat colours and thousands of blends between them.
Image flat_art() {
  Image img(200, 160);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const double r = std::hypot(x - 100.3, y - 80.6);
      const double inside = std::clamp(70.0 - r, 0.0, 1.0) * 0.5 + std::clamp(71.0 - r, 0.0, 1.0) * 0.5;
      const double band = std::clamp((y - 0.13 * x - 70.0) / 3.0, 0.0, 1.0);
      const double eye = std::clamp(9.0 - std::hypot(x - 80.5, y - 60.2), 0.0, 1.0);
      auto mix = [&](double a, double b, double c) {
        return static_cast<std::uint8_t>(std::lround((a * (1 - band) + b * band) * (1 - eye) + c * eye));
      };
      img.at(x, y) = {mix(220, 250, 40), mix(40, 160, 30), mix(50, 20, 30),
                      static_cast<std::uint8_t>(std::lround(255 * inside))};
    }
  return img;
}

TEST(ColourReduce, FlatArtKeepsItsLookInAPalette) {
  const Image art = flat_art();
  ASSERT_GT(distinct(art), 256u);  // else it is not a test of reducing
  const std::optional<Image> out = reduce_colours(art);
  ASSERT_TRUE(out);
  EXPECT_LE(distinct(*out), 256u);
  ASSERT_EQ(out->px.size(), art.px.size());
  int worst = 0, changed_flat = 0;
  for (std::size_t i = 0; i < art.px.size(); ++i) {
    const Rgba a = art.px[i], b = out->px[i];
    ASSERT_EQ(a.a == 0, b.a == 0) << "clear stays clear, visible stays visible, at " << i;
    ASSERT_EQ(a.a == 255, b.a == 255) << "opaque stays opaque, at " << i;
    const double fa = a.a / 255.0, fb = b.a / 255.0;
    for (auto [ca, cb] : {std::pair{a.r, b.r}, {a.g, b.g}, {a.b, b.b}})
      worst = std::max(worst, static_cast<int>(std::lround(std::abs(ca * fa - cb * fb))));
    worst = std::max(worst, std::abs(a.a - b.a));
    const bool flat = key(a) == key(Rgba{220, 40, 50, 255}) || key(a) == key(Rgba{250, 160, 20, 255});
    changed_flat += flat && key(a) != key(b);
  }
  EXPECT_LE(worst, ColourLimits{}.worst);
  EXPECT_EQ(changed_flat, 0) << "the flat colours come out exactly";
}

TEST(ColourReduce, DoesNotDependOnWherePixelsLie) {
  const Image art = flat_art();
  Image mirrored(art.width, art.height);
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x) mirrored.at(art.width - 1 - x, art.height - 1 - y) = art.at(x, y);
  const std::optional<Image> a = reduce_colours(art), b = reduce_colours(mirrored);
  ASSERT_TRUE(a && b);
  int differ = 0;
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x) differ += key(a->at(x, y)) != key(b->at(art.width - 1 - x, art.height - 1 - y));
  EXPECT_EQ(differ, 0);
}

TEST(ColourReduce, RefusesArtAPaletteWouldBandAndArtWithNothingToReduce) {
  struct Case {
    const char* what;
    Image image;
  };
  Image sky(256, 256);  // a smooth two-way gradient: 65,536 colours
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      sky.at(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(255 - x),
                      255};
  Image noise(64, 64);  // every pixel its own colour
  std::uint32_t seed = 12345;
  for (Rgba& p : noise.px) {
    seed = seed * 1664525u + 1013904223u;
    p = {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
         static_cast<std::uint8_t>(seed >> 8), 255};
  }
  Image clear(40, 30);  // nothing drawn: nothing to reduce
  for (const Case& c :
       {Case{"gradient", sky}, Case{"noise", noise}, Case{"all clear", clear}, Case{"empty", Image()}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(reduce_colours(c.image));
  }
}

TEST(ColourReduce, AFaintGlowStaysFaintAndSeeThrough) {
  // One colour in every strength of alpha, with a slight tint drift: all
  // translucent, no entry may turn opaque or vanish.
  Image glow(300, 40);
  for (int y = 0; y < glow.height; ++y)
    for (int x = 0; x < glow.width; ++x)
      glow.at(x, y) = {static_cast<std::uint8_t>(250 - y), 230, static_cast<std::uint8_t>(120 + y / 2),
                       static_cast<std::uint8_t>(1 + x * 253 / 299)};
  ASSERT_GT(distinct(glow), 256u);
  const std::optional<Image> out = reduce_colours(glow);
  ASSERT_TRUE(out);
  for (std::size_t i = 0; i < glow.px.size(); ++i) {
    ASSERT_GT(out->px[i].a, 0) << i;
    ASSERT_LT(out->px[i].a, 255) << i;
  }
}

}  // namespace
}  // namespace cooker
