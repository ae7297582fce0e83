// A picture's dark place keeps its inner lines: the shape alone is a plain
// rectangle for an envelope, a plain circle for the moon and the ball.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/visual/picture_shadow.h"
#include "tools/cooker/visual/pictures.h"
#include "tools/cooker/visual/vector_emoji.h"

namespace cooker {
namespace {

// A soft-edged disc on a clear canvas, its right half in a second colour.
Image two_colour_disc(Rgba left, Rgba right) {
  Image img(80, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      const int d = (x - 40) * (x - 40) + (y - 40) * (y - 40);
      Rgba p = x < 40 ? left : right;
      p.a = static_cast<std::uint8_t>(d < 900 ? 255 : d < 1155 ? 1155 - d : 0);
      img.at(x, y) = p;
    }
  return img;
}

TEST(PictureShadow, InnerLinesWhereColoursMeetNeverAlongTheOuterEdge) {
  const Image split = two_colour_disc({240, 200, 60, 255}, {60, 90, 200, 255});
  const Mask lines = inner_lines(split);
  EXPECT_EQ(lines.at(39, 40), 255) << "the line between the halves";
  EXPECT_EQ(lines.at(40, 20), 255);
  EXPECT_EQ(lines.at(25, 40), 0) << "inside one colour";
  EXPECT_EQ(lines.at(11, 40), 0) << "the outer edge is the shape's, not a line";
  EXPECT_EQ(lines.at(30, 68), 0);

  const Image shadow = paint_picture_shadow(split);
  EXPECT_EQ(shadow.at(25, 40).a, ShadowLook::kColour.a);
  EXPECT_EQ(shadow.at(39, 40).a, ShadowLook::kLineAlpha);
  EXPECT_EQ(shadow.at(2, 2).a, 0) << "clear outside the picture";
  EXPECT_LT(shadow.at(30, 70).a, ShadowLook::kColour.a) << "the soft edge stays soft";
  EXPECT_GT(shadow.at(30, 70).a, 0);

  // Close colours (a shade in one paint) draw no line.
  const Mask none = inner_lines(two_colour_disc({240, 200, 60, 255}, {230, 192, 56, 255}));
  for (std::uint8_t v : none.v) ASSERT_EQ(v, 0);
}

// The share of the picture's solid inside that is line.
double line_share(const Image& picture) {
  const Mask lines = inner_lines(picture);
  long solid = 0, line = 0;
  for (std::size_t i = 0; i < lines.v.size(); ++i) {
    if (picture.px[i].a < 255) continue;
    ++solid;
    line += lines.v[i] > 128;
  }
  return solid ? static_cast<double>(line) / static_cast<double>(solid) : 0;
}

// How nearly the shape is a plain rectangle or a plain ellipse: the larger
// overlap (intersection over union) of its pixels with its box, or with the
// ellipse in that box.
double plainness(const Image& picture) {
  const Mask shape = alpha_of(picture);
  const Box box = ink_box(shape, 127);
  if (box.empty()) return 0;
  const double cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0;
  const double rx = box.width() / 2.0, ry = box.height() / 2.0;
  long in_shape = 0, in_box = 0, in_ellipse = 0, both_box = 0, both_ellipse = 0;
  for (int y = 0; y < shape.height; ++y)
    for (int x = 0; x < shape.width; ++x) {
      const bool on = shape.at(x, y) > 127;
      const bool boxed = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
      const double ex = (x + 0.5 - cx) / rx, ey = (y + 0.5 - cy) / ry;
      const bool round = ex * ex + ey * ey <= 1;
      in_shape += on;
      in_box += boxed;
      in_ellipse += round;
      both_box += on && boxed;
      both_ellipse += on && round;
    }
  const double as_box = static_cast<double>(both_box) / static_cast<double>(in_shape + in_box - both_box);
  const double as_ellipse =
      static_cast<double>(both_ellipse) / static_cast<double>(in_shape + in_ellipse - both_ellipse);
  return std::max(as_box, as_ellipse);
}

// A picture whose outline is a plain rectangle or circle (an envelope, the
// moon, a ball) is told from the others only by its inner lines.
TEST(PictureShadow, APlainShapesDarkPlaceShowsItsInnerLines) {
  LettersTable table;
  CookError error;
  ASSERT_TRUE(read_letters_table(testing::content_dir() / "letters.tsv", table, error)) << error.message;
  const VectorEmoji art(testing::vector_art_dir());
  std::set<std::string> seen;
  int plain = 0;
  for (const LetterRow& row : table.rows) {
    std::vector<Word> words(row.puzzle3.begin(), row.puzzle3.end());
    words.insert(words.end(), row.puzzle4.begin(), row.puzzle4.end());
    for (const Word& word : words) {
      if (!seen.insert(word.emoji).second) continue;
      const Image picture = art.render(word.emoji, PictureSizes::kPictureCanvas, PictureSizes::kPictureBox).image;
      const double shape = plainness(picture);
      if (shape < 0.93) continue;
      ++plain;
      const double share = line_share(picture);
      std::printf("  %-16s outline %.3f plain, %4.1f %% of it line\n", word.english.c_str(), shape, share * 100);
      EXPECT_GE(share, 0.03) << word.english << ": its dark place is a bare shape";
    }
  }
  EXPECT_GE(plain, 3) << "the envelope, the moon and the ball at least";
}

}  // namespace
}  // namespace cooker
