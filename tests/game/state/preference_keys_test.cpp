// Saved keys: names of the progress families, the progress marks read back
// from them, erasing progress, and flags stored as integers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/state/game_state.h"
#include "game/state/preference_keys.h"
#include "game/state/progress.h"
#include "game/state/utilities.h"

namespace game {
namespace {

// Values already saved are found again only through these exact strings, so changing one would
// leave a player's stored value unread. The constant's name is no guide to its text: kMusicOff is
// saved as "bgSoundOff".
TEST(PreferenceKeys, SharedKeyNames) {
  EXPECT_STREQ(PreferenceKeys::kAlphabetProgress1, "AlphabetProgress1");
  EXPECT_STREQ(PreferenceKeys::kAlphabetProgress2, "AlphabetProgress2");
  EXPECT_STREQ(PreferenceKeys::kAlphabetProgress3, "AlphabetProgress3");
  EXPECT_STREQ(PreferenceKeys::kAlphabetProgress4, "AlphabetProgress4");
  EXPECT_STREQ(PreferenceKeys::kLanguage, "Language");
  EXPECT_STREQ(PreferenceKeys::kMusicOff, "bgSoundOff");
  EXPECT_STREQ(PreferenceKeys::kSoundOff, "SoundOff");
  EXPECT_STREQ(PreferenceKeys::kRated, "rated");
}

// The puzzle picks the family and the ordinal is appended without padding or separator, so puzzle
// 4 with ordinal 28 ends in "428". A puzzle outside 1..4 gives an empty key, while ordinal 0 still
// gives a usable one.
TEST(PreferenceKeys, ProgressKeyIsFamilyThenOrdinalInDecimal) {
  struct Case {
    int puzzle, ordinal;
    std::string key;
  };
  const std::vector<Case> cases = {
      {1, 1, "AlphabetProgress11"},
      {2, 1, "AlphabetProgress21"},
      {1, 7, "AlphabetProgress17"},
      {2, 7, "AlphabetProgress27"},
      {3, 7, "AlphabetProgress37"},
      {4, 7, "AlphabetProgress47"},
      {1, 28, "AlphabetProgress128"},
      {4, 28, "AlphabetProgress428"},
      {1, 10, "AlphabetProgress110"},
      {3, 0, "AlphabetProgress30"},
      {0, 7, ""},
      {5, 7, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(progress_key(c.puzzle, c.ordinal), c.key) << "puzzle " << c.puzzle << ", ordinal " << c.ordinal;
}

// With no separator in the key, uniqueness rests on the puzzle being a single digit placed before
// the ordinal. Ordinals 0 and 29 are included because erasing writes those too: 30 ordinals times
// 4 puzzles make 120 keys.
TEST(PreferenceKeys, ProgressKeysOfDifferentPuzzlesOrLettersNeverCoincide) {
  std::set<std::string> keys;
  for (int ordinal = 0; ordinal <= 29; ++ordinal)
    for (int puzzle = 1; puzzle <= 4; ++puzzle) keys.insert(progress_key(puzzle, ordinal));
  EXPECT_EQ(keys.size(), 120u);
}

// Each test gets a fresh engine, and so starts with nothing saved. Calls that take no preferences,
// such as progress_marks(ordinal) and erase_progress(), are expected to act on this engine's.
class SavedProgress : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::Preferences& prefs() { return engine.prefs(); }
};

// A key that was never written reads as 0, which is also what erasing writes, so both states show
// the same unlit marks.
TEST_F(SavedProgress, FirstLaunchReadsZeroAndLightsNoMark) {
  for (const char* key : {"Language", "bgSoundOff", "SoundOff", "rated"}) EXPECT_EQ(prefs().get_int(key), 0) << key;
  for (int ordinal = 1; ordinal <= 28; ++ordinal) {
    for (int puzzle = 1; puzzle <= 4; ++puzzle) EXPECT_EQ(prefs().get_int(progress_key(puzzle, ordinal)), 0);
    EXPECT_EQ(progress_marks(ordinal), (std::array<bool, 4>{false, false, false, false})) << ordinal;
  }
}

// The stored value chooses the mark, not the family it is stored under: 3 saved in family 1 lights
// the third mark. Two families holding 2 both light the second mark, and the fourth stays dark.
TEST_F(SavedProgress, MarksFollowTheStoredValues) {
  struct Case {
    const char* what;
    std::map<int, int> family_values;  // family -> value stored for letter 5
    std::array<bool, 4> marks;
  };
  const std::vector<Case> cases = {
      {"nothing written", {}, {false, false, false, false}},
      {"all four complete", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {true, true, true, true}},
      {"puzzle 3 only", {{3, 3}}, {false, false, true, false}},
      {"erased to zero", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {false, false, false, false}},
      {"another family's value lights its own number", {{1, 3}}, {false, false, true, false}},
      {"two families with the same value", {{1, 2}, {4, 2}}, {false, true, false, false}},
      {"values outside 1..4 light nothing", {{1, 5}, {2, -1}, {3, 99}, {4, 0}}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps the values of one row from lighting marks in the next. Its
    // preferences are passed explicitly because the fixture's engine is alive as well.
    engine::Engine local;
    for (auto [family, value] : c.family_values) local.prefs().set_int(progress_key(family, 5), value);
    EXPECT_EQ(progress_marks(local.prefs(), 5), c.marks) << c.what;
  }
}

TEST_F(SavedProgress, CompletingPuzzleTwoOfLetterSevenLightsOnlyThatMark) {
  // The key is spelled out rather than built, tying the marks to the saved text itself. It means
  // puzzle 2, letter 7; letter 27 of puzzle 1 would end in "127".
  prefs().set_int("AlphabetProgress27", 2);
  for (int ordinal = 1; ordinal <= 28; ++ordinal) {
    const std::array<bool, 4> expected =
        ordinal == 7 ? std::array<bool, 4>{false, true, false, false} : std::array<bool, 4>{false, false, false, false};
    EXPECT_EQ(progress_marks(ordinal), expected) << "letter " << ordinal;
  }
}

TEST_F(SavedProgress, EraseWritesZeroUnderTheHundredTwentyKeysAndNothingElse) {
  engine::Object* holder = engine.world().create_object("GameManager");
  auto* state = holder->add_component<GameState>();
  state->cross_count = 2;
  state->is_first_puzzle_cross = true;
  state->is_fourth_puzzle_cross = true;
  state->selected_letter = 12;

  // Near misses that erasing must leave alone: "130" is one ordinal past the last one erased, "5"
  // belongs to no family, and "1-1" has a negative ordinal. All values are nonzero, so a stray
  // zero would show.
  const std::map<std::string, int> others = {
      {"Language", 1},          {"bgSoundOff", 1},          {"SoundOff", 2},   {"rated", 1}, {"AlphabetProgress130", 1},
      {"AlphabetProgress5", 5}, {"AlphabetProgress1-1", 1}, {"unrelated", 42},
  };
  for (const auto& [key, value] : others) prefs().set_int(key, value);
  prefs().set_int("AlphabetProgress17", 1);
  prefs().set_int("AlphabetProgress428", 4);
  // Puzzle 1 with ordinal 0: no letter has it, yet erasing covers it.
  prefs().set_int("AlphabetProgress10", 7);

  erase_progress();

  std::map<std::string, int> expected = others;
  for (int ordinal = 0; ordinal <= 29; ++ordinal)
    for (int puzzle = 1; puzzle <= 4; ++puzzle) expected[progress_key(puzzle, ordinal)] = 0;
  // Comparing the whole snapshot shows that erased keys stay present with 0 instead of being
  // removed, even those never written before.
  EXPECT_EQ(prefs().snapshot(), expected);
  // Had one of the other keys matched a progress key, the loop above would have overwritten its
  // expected value and hidden the loss. The count, 8 + 120, rules that out.
  EXPECT_EQ(expected.size(), others.size() + 120);

  // Erasing touches saved values only; the running game's state keeps what it held.
  EXPECT_EQ(state->cross_count, 2);
  EXPECT_TRUE(state->is_first_puzzle_cross);
  EXPECT_TRUE(state->is_fourth_puzzle_cross);
  EXPECT_EQ(state->selected_letter, 12);
}

TEST_F(SavedProgress, FlagsAreStoredAsOneOrZero) {
  Utilities::set_bool("flag", true);
  EXPECT_EQ(prefs().get_int("flag"), 1);
  EXPECT_TRUE(Utilities::get_bool("flag"));
  Utilities::set_bool("flag", false);
  EXPECT_EQ(prefs().get_int("flag"), 0);
  EXPECT_FALSE(Utilities::get_bool("flag"));
}

// Reading compares with exactly 1, so other nonzero values such as 2, -1 and 255 are false, unlike
// C++'s own conversion.
TEST_F(SavedProgress, OnlyOneReadsAsTrue) {
  struct Case {
    int stored;
    bool expected;
  };
  for (const Case& c : std::vector<Case>{{1, true}, {0, false}, {2, false}, {-1, false}, {255, false}}) {
    prefs().set_int("flag", c.stored);
    EXPECT_EQ(Utilities::get_bool("flag"), c.expected) << c.stored;
  }
  EXPECT_FALSE(Utilities::get_bool("never written"));
  // Reading a missing flag must not create its key.
  EXPECT_FALSE(prefs().has_key("never written"));
}

}  // namespace
}  // namespace game
