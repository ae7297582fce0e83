// The letter art of all 28 letters from the real font: the pieces rebuild
// the glyph exactly, none is a sliver or in bits, the outline lies on the
// glyph's edge and nothing touches the canvas border. Drawing the 28 letters
// takes a few seconds, so the suite draws them once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/visual/fonts.h"
#include "tools/cooker/visual/letter_art.h"
#include "tools/cooker/visual/mask_ops.h"

namespace cooker {
namespace {

class LettersArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    table_ = new LettersTable;
    CookError error;
    ASSERT_TRUE(read_letters_table(testing::content_dir() / "letters.tsv", *table_, error)) << error.message;
    art_ = new std::vector<LetterArt>;
    for (const LetterRow& row : table_->rows) art_->push_back(make_letter_art(kLetterFont, row.letter, row.ordinal));
  }
  static void TearDownTestSuite() {
    delete art_;
    delete table_;
  }
  static LettersTable* table_;
  static std::vector<LetterArt>* art_;
};
LettersTable* LettersArt::table_ = nullptr;
std::vector<LetterArt>* LettersArt::art_ = nullptr;

TEST_F(LettersArt, PiecesPartitionTheGlyphIntoWholePiecesOfFairSize) {
  // Letters written without dots or marks; every other letter gets a dots piece.
  const std::string plain[] = {"ا", "ح", "د", "ر", "س", "ص", "ط", "ع", "ل", "م", "ه", "و"};
  for (std::size_t n = 0; n < art_->size(); ++n) {
    const LetterArt& a = (*art_)[n];
    const std::string& letter = table_->rows[n].letter;
    SCOPED_TRACE("letter " + std::to_string(n + 1) + " " + letter);
    ASSERT_EQ(a.cut.pieces, 3);
    const bool has_dots = std::find(std::begin(plain), std::end(plain), letter) == std::end(plain);
    EXPECT_EQ(a.cut.marks_piece != 0, has_dots);

    // Drawn at one place, the pieces give back the glyph: nothing missing, nothing twice.
    const Mask& glyph = a.glyph.fill;
    long missing = 0, extra = 0, overlap = 0;
    for (std::size_t i = 0; i < glyph.v.size(); ++i) {
      int sum = 0, covering = 0;
      for (const Image& p : a.pieces) {
        sum += p.px[i].a;
        covering += p.px[i].a > 0;
      }
      if (sum + 2 < glyph.v[i]) ++missing;
      if (sum > glyph.v[i] + 2) ++extra;
      if (covering > 1) ++overlap;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(overlap, 0);

    const Regions glyph_regions = find_regions(binary(glyph, 100), glyph.width, glyph.height);
    const int body = *std::max_element(glyph_regions.area.begin(), glyph_regions.area.end());
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE("piece " + std::to_string(k));
      const Mask piece = alpha_of(a.pieces[k - 1]);
      const auto core = binary(piece, 100);
      const Regions r = find_regions(core, piece.width, piece.height);
      ASSERT_GT(r.count(), 0) << "empty piece";
      if (a.cut.marks_piece == k) {
        // The dots: whole regions of the glyph, each small beside the body.
        std::vector<int> in_piece(glyph_regions.count(), 0);
        for (std::size_t i = 0; i < core.size(); ++i)
          if (core[i] && glyph_regions.label[i] >= 0) ++in_piece[glyph_regions.label[i]];
        for (int g = 0; g < glyph_regions.count(); ++g) {
          if (!in_piece[g]) continue;
          EXPECT_EQ(in_piece[g], glyph_regions.area[g]) << "a dot is split";
          EXPECT_LT(glyph_regions.area[g], body * 0.3) << "the body went with the dots";
        }
        continue;
      }
      EXPECT_GE(a.cut.share[k - 1], 0.12) << "a sliver";
      // One blob: stray specks of a few edge pixels are all that may lie apart.
      const int total = std::accumulate(r.area.begin(), r.area.end(), 0);
      const int largest = *std::max_element(r.area.begin(), r.area.end());
      EXPECT_GE(largest, total - 4) << "a piece in bits";
    }
  }
}

TEST_F(LettersArt, OutlineLiesOnTheGlyphEdgeIsHollowAndNothingIsClipped) {
  for (std::size_t n = 0; n < art_->size(); ++n) {
    const LetterArt& a = (*art_)[n];
    SCOPED_TRACE("letter " + std::to_string(n + 1) + " " + table_->rows[n].letter);
    const Mask& fill = a.glyph.fill;
    const Mask& stroke = a.glyph.stroke;
    std::vector<std::uint8_t> outside(fill.v.size());
    for (std::size_t i = 0; i < outside.size(); ++i) outside[i] = fill.v[i] < 128;
    const auto depth = distance_to(outside, fill.width, fill.height);
    const auto inside = binary(fill, 128);
    const auto away = distance_to(inside, fill.width, fill.height);
    int edge = 0, edge_covered = 0, deep = 0, deep_stroked = 0, far = 0, far_stroked = 0;
    for (std::size_t i = 0; i < fill.v.size(); ++i) {
      const bool on_edge = inside[i] && depth[i] <= 1.5f;
      edge += on_edge;
      edge_covered += on_edge && stroke.v[i] > 128;
      // Deep inside the letter there must be no stroke: a hollow outline, no lines
      // left over from overlapping contours of the font.
      const bool is_deep = depth[i] > LetterFit{}.outline + 4;
      deep += is_deep;
      deep_stroked += is_deep && stroke.v[i] > 64;
      const bool is_far = !inside[i] && away[i] > LetterFit{}.outline + 4;
      far += is_far;
      far_stroked += is_far && stroke.v[i] > 64;
    }
    ASSERT_GT(edge, 0);
    EXPECT_GE(edge_covered, edge * 0.99) << "the outline is shifted off the letter";
    EXPECT_EQ(deep_stroked, 0) << "of " << deep << " deep pixels";
    EXPECT_EQ(far_stroked, 0) << "of " << far << " far pixels";

    // Nothing clipped, and big enough to read and to cut.
    const Box box = ink_box(stroke);
    const int c = LetterArtSizes::kCanvas;
    EXPECT_GE(box.x0, 4);
    EXPECT_GE(box.y0, 4);
    EXPECT_LE(box.x1, c - 4);
    EXPECT_LE(box.y1, c - 4);
    EXPECT_GE(std::max(a.glyph.ink.width(), a.glyph.ink.height()), 330);
    const Box button = ink_box(alpha_of(a.button));
    EXPECT_GE(button.x0, 1);
    EXPECT_GE(button.y0, 1);
    EXPECT_LE(button.x1, LetterArtSizes::kButtonWidth - 1);
    EXPECT_LE(button.y1, LetterArtSizes::kButtonHeight - 1);
  }
}

// The letter choice is fair: the three candidates are the same colour and
// the same size, whichever letters they are, so only the shape tells them apart.
TEST_F(LettersArt, EveryCandidateIsDrawnInOneColourAtOneSize) {
  struct Ink {
    double r = 0, g = 0, b = 0;
    long n = 0;
  };
  auto ink_of = [](const Image& img) {
    Ink k;
    for (const Rgba& p : img.px)
      if (p.a > 250) k.r += p.r, k.g += p.g, k.b += p.b, ++k.n;
    return k;
  };
  const Ink first = ink_of((*art_)[0].choice);
  ASSERT_GT(first.n, 0);
  for (const LetterArt& art : *art_) {
    EXPECT_EQ(art.choice.width, LetterArtSizes::kChoice);
    EXPECT_EQ(art.choice.height, LetterArtSizes::kChoice);
    const Ink k = ink_of(art.choice);
    ASSERT_GT(k.n, 0);
    // The mean ink colour: the fill's top-to-bottom light and its rim vary a
    // little with the letter's shape, the hue never.
    EXPECT_NEAR(k.r / static_cast<double>(k.n), first.r / static_cast<double>(first.n), 18);
    EXPECT_NEAR(k.g / static_cast<double>(k.n), first.g / static_cast<double>(first.n), 18);
    EXPECT_NEAR(k.b / static_cast<double>(k.n), first.b / static_cast<double>(first.n), 18);
  }
}

TEST(LettersColours, NeighboursDifferAndAllReadOnTheBoard) {
  const Rgba board{255, 248, 231, 255};
  for (int n = 1; n <= 28; ++n) EXPECT_GE(contrast(letter_colours(n).base, board), 2.1) << "letter " << n;
  for (int n = 2; n <= 28; ++n) {
    const Rgba a = letter_colours(n - 1).base, b = letter_colours(n).base;
    const int distance = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    EXPECT_GT(distance, 120) << "letters " << n - 1 << " and " << n;
  }
}

}  // namespace
}  // namespace cooker
