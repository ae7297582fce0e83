// The animals of the real content, drawn from the vector emoji and cut as
// content/animal_cuts.tsv says: every piece is one shape a child can take
// hold of, together they are the whole animal, and drawn smaller (as the
// board shows them) they meet without a see-through seam. Then the table's
// mistakes, each named by its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/visual/animal_cuts.h"
#include "tools/cooker/visual/pictures.h"

namespace cooker {
namespace {

using test_support::TempFolder;

// Scaled by bilinear filtering of straight (not premultiplied) colour and
// alpha, as the game's renderer draws a texture.
Image drawn_like_the_game(const Image& src, int size) {
  Image out(size, size);
  const double sx = static_cast<double>(src.width) / size, sy = static_cast<double>(src.height) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double u = std::clamp((x + 0.5) * sx - 0.5, 0.0, src.width - 1.0);
      const double v = std::clamp((y + 0.5) * sy - 0.5, 0.0, src.height - 1.0);
      const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
      const int x1 = std::min(x0 + 1, src.width - 1), y1 = std::min(y0 + 1, src.height - 1);
      const double fx = u - x0, fy = v - y0;
      auto mix = [&](auto channel) {
        const double top = channel(src.at(x0, y0)) * (1 - fx) + channel(src.at(x1, y0)) * fx;
        const double bottom = channel(src.at(x0, y1)) * (1 - fx) + channel(src.at(x1, y1)) * fx;
        return static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
      };
      out.at(x, y) = {mix([](Rgba p) { return p.r; }), mix([](Rgba p) { return p.g; }), mix([](Rgba p) { return p.b; }),
                      mix([](Rgba p) { return p.a; })};
    }
  return out;
}

class RealAnimals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    table_ = new LettersTable;
    CookError error;
    ASSERT_TRUE(read_letters_table(testing::content_dir() / "letters.tsv", *table_, error)) << error.message;
    cuts_ = new AnimalCutTable(read_animal_cuts(testing::content_dir() / "animal_cuts.tsv"));
  }
  static void TearDownTestSuite() {
    delete cuts_;
    delete table_;
  }
  static LettersTable* table_;
  static AnimalCutTable* cuts_;
};
LettersTable* RealAnimals::table_ = nullptr;
AnimalCutTable* RealAnimals::cuts_ = nullptr;

TEST_F(RealAnimals, EveryAnimalComesApartInWholePiecesThatMeetWithoutSeams) {
  const VectorEmoji art(testing::vector_art_dir());
  for (const LetterRow& row : table_->rows) {
    SCOPED_TRACE(std::to_string(row.ordinal) + " " + row.animal.english);
    const auto cut = cuts_->by_emoji.find(row.animal.emoji);
    ASSERT_NE(cut, cuts_->by_emoji.end()) << "no row in animal_cuts.tsv";
    const VectorPicture picture = art.render(row.animal.emoji, PictureSizes::kAnimalCanvas, PictureSizes::kAnimalBox);
    const AnimalArt a = make_animal_art(picture, cut->second);
    const Mask shape = alpha_of(a.whole);
    ASSERT_EQ(a.cut.pieces, 3);
    EXPECT_EQ(animal_cut_problem(a.cut, shape, cut->second), "");
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(piece_shape_count(a.cut, shape, k), 1) << "piece " << k;
      EXPECT_GE(a.cut.share[k - 1], kMinAnimalPieceShare) << "piece " << k;
    }
    // Every pixel of the animal is in exactly one piece's cut.
    long unlabelled = 0;
    for (std::size_t i = 0; i < shape.v.size(); ++i) unlabelled += shape.v[i] > 0 && a.cut.label[i] == 0;
    EXPECT_EQ(unlabelled, 0);

    // Drawn smaller (the board's 380 of 512) and larger, filtered as the game
    // filters them, the pieces look like the whole picture inside: no
    // see-through seam, no dark line.
    for (const int size : {380, 768}) {
      SCOPED_TRACE(size);
      const Image whole = drawn_like_the_game(a.whole, size);
      Image built(size, size);
      for (const Image& piece : a.pieces) draw_over(built, drawn_like_the_game(piece, size), 0, 0);
      int thinnest = 255, unlike = 0;
      for (std::size_t i = 0; i < whole.px.size(); ++i) {
        if (whole.px[i].a != 255) continue;
        thinnest = std::min<int>(thinnest, built.px[i].a);
        const Rgba w = whole.px[i], b = built.px[i];
        unlike = std::max({unlike, std::abs(w.r - b.r), std::abs(w.g - b.g), std::abs(w.b - b.b)});
      }
      EXPECT_GE(thinnest, 250) << "a seam shows where the pieces meet";
      EXPECT_LE(unlike, 8) << "a line shows where the pieces meet";
    }
  }
}

TEST(AnimalCutTableRows, MistakesStopTheCookNamingTheRow) {
  struct Case {
    const char* rows;
    int row;
    const char* expected;
  };
  const std::string head = "# emoji\tanimal\tpiece\tshape\n";
  for (const Case& c : {
           Case{"U+1F40A\tcrocodile\thead\t0,0 12,0 12,36\nU+1F40A\tcrocodile\tbody\trest\n", 2, "needs three pieces"},
           Case{"U+1F40A\tcrocodile\thead\t0,0 12,0\n", 2, "at least three points"},
           Case{"U+1F40A\tcrocodile\thead\t0,0 40,0 40,36\n", 2, "inside 0..36"},
           Case{"U+1F40A\tcrocodile\thead\t0,0 12,x 12,36\n", 2, "at least three points"},
           Case{"1F40A\tcrocodile\tbands\n", 2, "not an emoji"},
           Case{"U+1F40A\tcrocodile\tstripes\n", 2, "\"bands\""},
           Case{"U+1F40A\tcrocodile\tbands\nU+1F40A\tcrocodile\tbody\trest\n", 3, "cut in bands on line 2"},
           Case{"U+1F40A\tcrocodile\tbody\trest\nU+1F40A\tcrocodile\ttail\trest\n", 3, "two pieces that take the rest"},
           Case{"U+1F40A\tcrocodile\n", 2, "split by tabs"},
       }) {
    TempFolder dir;
    const auto file = dir.write("animal_cuts.tsv", head + c.rows);
    try {
      read_animal_cuts(file);
      ADD_FAILURE() << "accepted:\n" << c.rows;
    } catch (const CookError& e) {
      EXPECT_EQ(e.row, c.row) << c.rows << e.message;
      EXPECT_NE(e.message.find(c.expected), std::string::npos) << c.rows << "\n  gave: " << e.message;
    }
  }
}

}  // namespace
}  // namespace cooker
