// The animals of the real content, drawn from the vector emoji and cut as
// content/animal_cuts.tsv says: every piece is one shape a child can take
// hold of, together they are the whole animal, and drawn smaller (as the
// board shows them) they meet without a see-through seam. Then the table's
// mistakes, each named by its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/tools/cooker_test_support.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/visual/animal_cuts.h"
#include "tools/cooker/visual/pictures.h"

namespace cooker {
namespace {

using testing::ScratchFolder;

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

    // Drawn at the board's 380 of 512 the pieces cover the animal's inside
    // as fully as the whole picture does.
    const int small = 380;
    const Image whole = resample(a.whole, small, small);
    Image built(small, small);
    for (const Image& piece : a.pieces) draw_over(built, resample(piece, small, small), 0, 0);
    int thinnest = 255;
    for (std::size_t i = 0; i < whole.px.size(); ++i)
      if (whole.px[i].a == 255) thinnest = std::min<int>(thinnest, built.px[i].a);
    EXPECT_GE(thinnest, 250) << "a seam shows where the pieces meet";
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
           Case{"U+1F40A\tcrocodile\thead\t0,0 12,0 12,36\nU+1F40A\tcrocodile\tbody\trest\n", 2,
                "needs three pieces"},
           Case{"U+1F40A\tcrocodile\thead\t0,0 12,0\n", 2, "at least three points"},
           Case{"U+1F40A\tcrocodile\thead\t0,0 40,0 40,36\n", 2, "inside 0..36"},
           Case{"U+1F40A\tcrocodile\thead\t0,0 12,x 12,36\n", 2, "at least three points"},
           Case{"1F40A\tcrocodile\tbands\n", 2, "not an emoji"},
           Case{"U+1F40A\tcrocodile\tstripes\n", 2, "\"bands\""},
           Case{"U+1F40A\tcrocodile\tbands\nU+1F40A\tcrocodile\tbody\trest\n", 3, "cut in bands on line 2"},
           Case{"U+1F40A\tcrocodile\tbody\trest\nU+1F40A\tcrocodile\ttail\trest\n", 3, "two pieces that take the rest"},
           Case{"U+1F40A\tcrocodile\n", 2, "split by tabs"},
       }) {
    ScratchFolder dir;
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
