// The soak's checks themselves: each must tell a value, a count or a state
// the game never makes from one it does.
#include <gtest/gtest.h>

#include <string>

#include "game/state/game_state.h"
#include "tests/soak/invariants.h"

namespace game::soak {
namespace {

// One row of the table; allowed means preference_problem should return nullopt for the pair.
struct PrefCase {
  const char* key;
  int value;
  bool allowed;
};

// The rows sit on both sides of the limits: for a progress key, ordinal 28 takes the puzzle's
// number, 29 takes only 0, and 30 is refused even with 0.
TEST(PreferenceTable, AllowsExactlyWhatTheGameWrites) {
  const PrefCase cases[] = {
      {"AlphabetProgress11", 1, true},
      {"AlphabetProgress11", 0, true},
      {"AlphabetProgress128", 1, true},
      {"AlphabetProgress27", 2, true},
      {"AlphabetProgress37", 3, true},
      {"AlphabetProgress428", 4, true},
      {"AlphabetProgress27", 1, false},
      {"AlphabetProgress37", 4, false},
      {"AlphabetProgress11", -1, false},
      // Erasing covers ordinals 0 and 29 with 0; nothing else writes them.
      {"AlphabetProgress10", 0, true},
      {"AlphabetProgress429", 0, true},
      {"AlphabetProgress10", 1, false},
      {"AlphabetProgress229", 2, false},
      // Keys that are no progress key of any letter.
      {"AlphabetProgress130", 0, false},
      {"AlphabetProgress507", 0, false},
      {"AlphabetProgress007", 0, false},
      {"AlphabetProgress1", 0, false},
      {"AlphabetProgress1x", 0, false},
      {"AlphabetProgress1-1", 0, false},
      {"Language", 0, true},
      {"Language", 1, true},
      {"Language", 2, true},
      {"Language", 3, false},
      {"bgSoundOff", 2, true},
      {"bgSoundOff", 3, false},
      {"SoundOff", 1, true},
      {"SoundOff", -2, false},
      {"rated", 1, true},
      {"rated", 2, false},
      {"language", 1, false},
      // A finished letter's sticker holds 1, for letters 1..28 only.
      {"Sticker1", 1, true},
      {"Sticker28", 1, true},
      {"Sticker5", 0, false},
      {"Sticker5", 2, false},
      {"Sticker0", 1, false},
      {"Sticker29", 1, false},
      {"Sticker05", 1, false},
      {"Sticker", 1, false},
      // The diary: days 1..30, the letters' bits, the order of the letters begun, the gentle stop.
      {"PlayedDay1", 20812, true},
      {"PlayedDay30", 0, true},
      {"PlayedDay31", 20812, false},
      {"PlayedDay3", -1, false},
      {"PlayedDayLetters2", (1 << 28) - 1, true},
      {"PlayedDayLetters2", 1 << 28, false},
      {"LetterBegun28", 28, true},
      {"LetterBegun5", 0, false},
      {"LetterBegun29", 1, false},
      {"GentleStopMinutes", 20, true},
      {"GentleStopMinutes", 15, false},
      {"", 0, false},
  };
  // All rows share one EXPECT line, so the key and value are streamed to tell which row failed.
  for (const PrefCase& c : cases)
    EXPECT_EQ(!preference_problem(c.key, c.value).has_value(), c.allowed) << c.key << " = " << c.value;
}

// Three entries are bad in different ways: a language out of range, puzzle 2 holding 3, and an
// unknown key. The good entry must add nothing to the list.
TEST(PreferenceTable, ReportsEveryBadEntryOfAStore) {
  const std::map<std::string, int> store = {
      {"AlphabetProgress11", 1}, {"Language", 9}, {"AlphabetProgress23", 3}, {"volume", 1}};
  const std::vector<std::string> problems = preference_problems(store);
  // ASSERT ends the test on a wrong count, before problems[2] could read past the end.
  ASSERT_EQ(problems.size(), 3u);
  // Problems follow the map's key order, not the order written above; capitals sort before small
  // letters, so volume comes last.
  EXPECT_NE(problems[0].find("AlphabetProgress23"), std::string::npos);
  EXPECT_NE(problems[1].find("Language"), std::string::npos);
  EXPECT_NE(problems[2].find("volume"), std::string::npos);
}

// The four flags, the count and letter stored beside them, and whether game_state_problem should
// find nothing wrong.
struct StateCase {
  bool first, second, third, fourth;
  int count, letter;
  bool fine;
};

// Bad rows break one rule at a time where they can: one flag with count 0, no flag with count 1,
// four flags with an agreeing 4, and letters 29 and -1 just outside the range with the flags in
// order.
TEST(GameStateCheck, CrossedOutCountAgreesWithTheFlags) {
  const StateCase cases[] = {
      {false, false, false, false, 0, 0, true},   {true, false, true, false, 2, 5, true},
      {true, true, true, false, 3, 28, true},     {true, false, false, false, 0, 1, false},
      {false, false, false, false, 1, 1, false},  {true, true, true, true, 4, 1, false},
      {true, true, true, true, 3, 1, false},      {false, false, false, false, 0, 29, false},
      {false, false, false, false, 0, -1, false},
  };
  for (const StateCase& c : cases) {
    // Each row sets all six fields the check reads, so no result rests on a default.
    GameState g;
    g.is_first_puzzle_cross = c.first;
    g.is_second_puzzle_cross = c.second;
    g.is_third_puzzle_cross = c.third;
    g.is_fourth_puzzle_cross = c.fourth;
    g.cross_count = c.count;
    g.selected_letter = c.letter;
    EXPECT_EQ(!game_state_problem(g).has_value(), c.fine)
        << c.first << c.second << c.third << c.fourth << " count " << c.count << " letter " << c.letter;
  }
}

// Visits four situations, repeats two of them unchanged, then changes one number at a time to see
// that either alone is reported.
TEST(SceneLevels, ComparesEachSituationWithItsOwnFirstVisit) {
  SceneLevels levels;
  // The fields are scene, letter and crossed-out mask, so the last one is letter 5's board with
  // puzzle 1 crossed out (bit 0).
  const SceneSituation menu{1, 0, 0}, board5{3, 5, 0}, board6{3, 6, 0}, board5_crossed{3, 5, 1};
  EXPECT_FALSE(levels.check(menu, {100, 150}));
  EXPECT_FALSE(levels.check(board5, {400, 700}));
  // Another letter's board, or the same board with a puzzle crossed out, is a level of its own.
  EXPECT_FALSE(levels.check(board6, {420, 730}));
  // Fewer objects than board5 is no problem, since this mask has no earlier visit to match.
  EXPECT_FALSE(levels.check(board5_crossed, {380, 650}));
  EXPECT_FALSE(levels.check(menu, {100, 150}));
  EXPECT_FALSE(levels.check(board5, {400, 700}));
  // Still measured against the 100 of the first menu visit, though other scenes came between.
  const auto grew = levels.check(menu, {101, 150});
  // grew is dereferenced below, so the test must stop here if nothing was reported.
  ASSERT_TRUE(grew);
  EXPECT_NE(grew->find("101 objects"), std::string::npos) << *grew;
  // The object count still matches at 400; only the components differ, 701 against 700.
  EXPECT_TRUE(levels.check(board5, {400, 701})) << "a component more is a leak too";
  // Eight checks leave four levels: repeated visits and mismatches add none.
  EXPECT_EQ(levels.situations(), 4);
}

}  // namespace
}  // namespace game::soak
