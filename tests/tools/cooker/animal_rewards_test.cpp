// The animal rewards table: every letter's animal gets a motion and a call the
// cooker makes, and a mistake in the table stops the cook at its line.
#include "tools/cooker/animal_rewards.h"

#include <gtest/gtest.h>

#include "engine/media/animation_state_machine.h"
#include "engine/ui/image.h"
#include "tests/tools/cooker/boards/board_fixture.h"
#include "tests/tools/cooker/boards/board_test_support.h"
#include "tools/cooker/cook_context.h"

namespace cooker {
namespace {

using board_testing::cooked;

TEST(AnimalRewards, EveryAnimalMovesAndCallsWithClipsTheCookerMade) {
  // A failed cook stops the test here with its own message, and the row count keeps an empty table
  // from passing the loop unchecked.
  ASSERT_EQ(cooked().error, "");
  ASSERT_EQ(cooked().letters.rows.size(), 28u);
  for (const LetterRow& row : cooked().letters.rows) {
    SCOPED_TRACE(row.animal.english);
    EXPECT_TRUE(cooked().has(motion_clip(row.animal_motion))) << row.animal_motion;
    // Each call is resolved for both languages: a sound gives the same clip twice, a phrase must
    // have a recording in each.
    for (const char* lang : {"en", "ar"}) EXPECT_TRUE(cooked().has(call_clip(row.animal_call, lang))) << lang;
  }
}

// "phrase:" is replaced by the voice folder of the language, any other call shown here comes back
// unchanged, and an empty one stays empty.
TEST(AnimalRewards, ACallIsASoundForBothLanguagesOrAPhraseInEach) {
  EXPECT_EQ(call_clip("sfx/call_moo", "en"), "sfx/call_moo");
  EXPECT_EQ(call_clip("sfx/call_moo", "ar"), "sfx/call_moo");
  EXPECT_EQ(call_clip("phrase:call_dog", "en"), "voice/en/call_dog");
  EXPECT_EQ(call_clip("phrase:call_dog", "ar"), "voice/ar/call_dog");
  EXPECT_EQ(call_clip("", "ar"), "");
}

// Reads small tables against a folder holding one motion, "hop", and one sound recipe, "boing". A
// row naming anything else there must be refused, while the letters come from the real content.
class AnimalRewardsTable : public ::testing::Test {
 protected:
  void SetUp() override {
    CookError error;
    ASSERT_TRUE(read_letters_table(testing::content_dir() / "letters.tsv", letters_, error)) << error.message;
    folder_.write("animations/anim/animal/hop.json", "{}");
    folder_.write("sounds/boing.tsv", "kind\tsfx\n");
  }
  // The table with `rows` after the header, and rows for the letters after them.
  std::string table(const std::string& rows, int first_filled, int last = 28) const {
    std::string text = "# a comment\nordinal\tanimal\tmotion\tcall\n" + rows;
    for (int n = first_filled; n <= last; ++n) text += std::to_string(n) + "\tanimal\thop\tsfx/boing\n";
    return text;
  }
  // Rewrites the same file on each call, so one test can try many tables. A successful read fills
  // letters_, which lives as long as the fixture.
  bool read(const std::string& text, CookError& error) {
    folder_.write("animal_rewards.tsv", text);
    return read_animal_rewards(folder_.path(), letters_, error);
  }

  LettersTable letters_;
  test_support::TempFolder folder_;
};

TEST_F(AnimalRewardsTable, AMistakeNamesItsLineAndWhatIsWrong) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"an unknown motion", table("1\trabbit\tjump\tsfx/boing\n", 2), 3, "no motion"},
      {"a sound with no recipe", table("1\trabbit\thop\tsfx/quack\n", 2), 3, "no sound recipe"},
      {"a call of neither kind", table("1\trabbit\thop\tquack\n", 2), 3, "a call is"},
      {"a phrase without its id", table("1\trabbit\thop\tphrase:\n", 2), 3, "phrase id"},
      {"rows out of order", table("2\tcow\thop\tsfx/boing\n", 3), 3, "out of order"},
      {"a letter left out", table("", 1, 27), 0, "the table gives 27 animals"},
      {"a missing cell", table("1\trabbit\thop\n", 2), 3, "cells"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so a message left by the case before cannot satisfy the checks.
    CookError error;
    EXPECT_FALSE(read(c.text, error));
    EXPECT_EQ(error.row, c.line);
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
  }
}

TEST_F(AnimalRewardsTable, AGoodTableFillsEveryRow) {
  CookError error;
  // Letter 1 comes from the given row and the other 27 from the filler; all 28 name "hop", so the
  // loop below covers both sources.
  ASSERT_TRUE(read(table("1\trabbit\thop\tphrase:call_rabbit\n", 2), error)) << error.message;
  EXPECT_EQ(letters_.rows[0].animal_call, "phrase:call_rabbit");
  for (const LetterRow& row : letters_.rows) EXPECT_EQ(row.animal_motion, "hop");
}

// On the board the built animal waits hidden, whole, its machine switched off
// until the animal is complete, on the state of its motion.
class AnimatedAnimal : public board_testing::BoardWorld, public ::testing::WithParamInterface<int> {};

TEST_P(AnimatedAnimal, TheBoardCarriesTheAnimalWholeWithItsMotionWaiting) {
  const int n = GetParam();
  // The parameter counts letters from 1 and the rows count from 0: letter 18 is rows[17].
  const LetterRow& row = cooked().letters.rows[static_cast<std::size_t>(n - 1)];
  engine::Object* board = build(board_testing::letter_id(n));
  ASSERT_NE(board, nullptr);
  engine::Object* animal = board->find("AnimalAnim");
  ASSERT_NE(animal, nullptr);
  // find() must reach the animal although it is inactive, and the checks below read its parts
  // without switching it on.
  EXPECT_FALSE(animal->active_self());
  auto* machine = animal->get_component<engine::AnimationStateMachine>();
  ASSERT_NE(machine, nullptr);
  EXPECT_FALSE(machine->enabled());
  // The state is already chosen while the machine is off, so the right motion is in place before
  // anything enables it. The length check then makes sure that state has something to play.
  EXPECT_EQ(machine->current_state_name(), row.animal_motion);
  EXPECT_GT(machine->current_state_length(), 1.0);
  engine::Object* body = animal->find("Body");
  ASSERT_NE(body, nullptr);
  const auto* picture = body->get_component<engine::Image>();
  ASSERT_NE(picture, nullptr);
  // One sprite for the whole animal, not the three cut pieces.
  EXPECT_EQ(picture->sprite.id(), "animals/" + std::to_string(n) + "/whole");
  // It stands where the contour was: the pieces give way to it.
  engine::Object* contour = board->find("AnimalPiece");
  ASSERT_NE(contour, nullptr);
  // Position and size must both match, or the picture would jump or change size as it takes over
  // from the contour.
  EXPECT_EQ(animal->anchored_position(), contour->anchored_position());
  EXPECT_EQ(animal->rect_size(), contour->rect_size());
}

// A hopper, a plodder, a flyer and a prowler.
INSTANTIATE_TEST_SUITE_P(Animals, AnimatedAnimal, ::testing::Values(1, 2, 18, 26));

}  // namespace
}  // namespace cooker
