// Sprites of few colours are written as palette PNGs that load back pixel for
// pixel; flat art of a few more goes through a palette within a shade; art a
// palette would change (gradients, or a palette the loader would turn into a
// colour key) stays RGBA, exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/visual/image.h"

namespace cooker {
namespace {

namespace fs = std::filesystem;

// The PNG colour type from the header: 3 palette, 6 RGBA.
int colour_type(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[26] = {};
  in.read(header, sizeof header);
  return static_cast<unsigned char>(header[25]);
}

// A disc in one colour with a soft edge, as tint() makes them.
Image soft_disc(Rgba colour) {
  Image img(64, 48);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int d = (x - 30) * (x - 30) + (y - 22) * (y - 22);
      Rgba p = colour;
      p.a = static_cast<std::uint8_t>(d < 200 ? 255 : d < 455 ? 455 - d : 0);
      img.at(x, y) = p;
    }
  return img;
}

TEST(PalettePng, LoadsBackExactlyAndIsUsedOnlyWhereItCan) {
  struct Case {
    const char* what;
    Image image;
    int want_type;
    int tolerance;  // the most any channel of a visible pixel may move
  };
  Image gradient(32, 32);  // 1024 colours
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      gradient.at(x, y) = {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 90, 255};
  Image keyed = soft_disc({40, 120, 200, 255});  // opaque on clear only
  for (Rgba& p : keyed.px) p = p.a > 128 ? Rgba{40, 120, 200, 255} : Rgba{};
  Image opaque(16, 16);  // exactly the most a palette holds
  for (int i = 0; i < 256; ++i) opaque.px[i] = {static_cast<std::uint8_t>(i), 10, 20, 255};
  Image crowded(17, 16);  // one more than that
  for (int i = 0; i < 272; ++i)
    crowded.px[i] = i < 256 ? Rgba{static_cast<std::uint8_t>(i), 10, 20, 255} : Rgba{0, 10, 21, 255};
  Image shape_and_seam = soft_disc({200, 60, 30, 255});
  for (int x = 10; x < 50; ++x) shape_and_seam.at(x, 22) = {120, 30, 10, 255};
  Case cases[] = {
      {"one colour, soft edge", soft_disc({250, 240, 220, 255}), 3, 0},
      {"a shape and its darker seam", shape_and_seam, 3, 0},
      {"256 opaque colours", opaque, 3, 0},
      {"a gradient of 1024 colours", gradient, 6, 0},
      {"257 colours, two a shade apart", crowded, 3, 1},
      {"hard edges only (would load as a colour key)", keyed, 6, 0},
  };
  test_support::TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir.path() / "sprite.png";
    std::string error;
    ASSERT_TRUE(save_png(c.image, file, error)) << error;
    EXPECT_EQ(colour_type(file), c.want_type);
    const Image back = load_png(file);
    ASSERT_EQ(back.width, c.image.width);
    ASSERT_EQ(back.height, c.image.height);
    int differ = 0;
    for (std::size_t i = 0; i < back.px.size(); ++i) {
      const Rgba a = c.image.px[i], b = back.px[i];
      if (a.a == 0 && b.a == 0) continue;  // a clear pixel's colour is not kept
      differ +=
          std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}) > c.tolerance;
    }
    EXPECT_EQ(differ, 0);
  }
}

// Smooth drawing reads the clear pixel beside the ink: asked to, the file
// keeps the colour the art gave it there (else the edge darkens towards
// black); further out, or not asked, colour is dropped, in palette and RGBA
// files alike.
TEST(PalettePng, AClearPixelKeepsItsColourOnlyBesideTheInkWhenAsked) {
  for (const bool many_colours : {false, true}) {
    SCOPED_TRACE(many_colours ? "RGBA" : "palette");
    Image img(12, 6);
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 6; ++y) {
        const std::uint8_t shade = many_colours ? static_cast<std::uint8_t>(x * 20 + y) : 0;
        img.at(x, y) = {static_cast<std::uint8_t>(200 - shade), 120, 40, static_cast<std::uint8_t>(x < 4 ? 255 : 0)};
      }
    if (many_colours)
      for (int i = 0; i < 300; ++i)
        img.px.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 3), 7, 255});
    img.height = static_cast<int>(img.px.size()) / img.width;
    img.px.resize(static_cast<std::size_t>(img.width) * img.height);
    test_support::TempFolder dir;
    const fs::path file = dir.path() / "sprite.png";
    std::string error;
    ASSERT_TRUE(save_png(img, file, error, ClearPixels::kColouredBeside)) << error;
    EXPECT_EQ(colour_type(file), many_colours ? 6 : 3);
    const Image back = load_png(file);
    ASSERT_EQ(back.px.size(), img.px.size());
    const Rgba beside = back.at(4, 2), further = back.at(5, 2);
    EXPECT_EQ(beside.a, 0);
    EXPECT_EQ(beside.r, img.at(4, 2).r);
    EXPECT_EQ(beside.g, 120);
    EXPECT_EQ(beside.b, 40);
    EXPECT_EQ(further.r + further.g + further.b + further.a, 0);
    ASSERT_TRUE(save_png(img, file, error)) << error;
    const Rgba plain = load_png(file).at(4, 2);
    EXPECT_EQ(plain.r + plain.g + plain.b + plain.a, 0);
  }
}

}  // namespace
}  // namespace cooker
