// Erasing with care on the cooked menu: after the gate, the map of what will
// be lost, drawn from the saved values, and one more question; then exactly
// what erasing always erased.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "game/state/game_state.h"
#include "tests/game/grown_ups/answer_gate.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

// The tests save progress values, reach the erase question through the settings and the gate, and
// read the map's sprites or the preferences afterwards. The map is drawn from what is saved when
// the question appears, so values are written before open_check or while the question is closed.
// Keep and Erase both close the question, and the settings stay open beneath it.
class EraseCheck : public CookedGame {
 protected:
  void SetUp() override {
    CookedGame::SetUp();
    open(kMenu);
  }
  // Starts from the menu with the settings closed, since its first tap is on the settings button.
  void open_check() {
    ASSERT_TRUE(h().tap("Canvas/SettingsButton"));
    ASSERT_TRUE(h().tap("Canvas/Settings/Erase"));
    ASSERT_FALSE(find("Canvas/EraseCheck")->active_self()) << "shown before the gate";
    ASSERT_TRUE(answer_gate(h()));
    ASSERT_TRUE(find("Canvas/EraseCheck")->active_in_hierarchy());
  }
  std::string mark(int letter, int puzzle) {
    auto* image = component<engine::Image>("Canvas/EraseCheck/Map/Letter" + std::to_string(letter) + "/Mark" +
                                           std::to_string(puzzle));
    // A missing mark gives a text no sprite has, so the comparison fails with a readable message
    // instead of following a null pointer.
    return image ? image->sprite.id() : "(no mark)";
  }
};

TEST_F(EraseCheck, ShowsWhatWillBeLostFromTheSavedValues) {
  struct Saved {
    const char* key;
    int value;
    // The letter and puzzle already packed into the key, spelled out to find the mark: 314 is
    // puzzle 3 of letter 14.
    int letter, puzzle;
    bool lit;
  };
  const Saved saved[] = {
      {"AlphabetProgress11", 1, 1, 1, true},
      {"AlphabetProgress21", 2, 1, 2, true},
      {"AlphabetProgress428", 4, 28, 4, true},
      {"AlphabetProgress314", 3, 14, 3, true},
      // Values the game never writes there: not done.
      {"AlphabetProgress31", 1, 1, 3, false},
      {"AlphabetProgress15", -7, 5, 1, false},
      {"AlphabetProgress25", 2147483647, 5, 2, false},
      {"AlphabetProgress45", 3, 5, 4, false},
  };
  for (const Saved& s : saved) eng().prefs().set_int(s.key, s.value);
  open_check();
  for (const Saved& s : saved) {
    // Only the puzzle's own number lights its mark. Under 31 the saved 1 would do for puzzle 1 but
    // not for puzzle 3, so the expected sprite is mark_3_off.
    const std::string expected = "art/marks/mark_" + std::to_string(s.puzzle) + (s.lit ? "" : "_off");
    EXPECT_EQ(mark(s.letter, s.puzzle), expected) << s.key << " = " << s.value;
  }
  // Keys absent: every other mark is out.
  EXPECT_EQ(mark(2, 1), "art/marks/mark_1_off");
  EXPECT_EQ(mark(27, 4), "art/marks/mark_4_off");
}

TEST_F(EraseCheck, TheMapIsReadAgainEachTimeItIsShown) {
  open_check();
  EXPECT_EQ(mark(3, 2), "art/marks/mark_2_off");
  ASSERT_TRUE(h().tap("Canvas/EraseCheck/Keep"));
  eng().prefs().set_int("AlphabetProgress23", 2);
  // Keep leads back to the open settings, so this goes straight to Erase; the gate has to be
  // answered again.
  ASSERT_TRUE(h().tap("Canvas/Settings/Erase"));
  ASSERT_TRUE(answer_gate(h()));
  EXPECT_EQ(mark(3, 2), "art/marks/mark_2");
}

TEST_F(EraseCheck, KeepingErasesNothing) {
  eng().prefs().set_int("AlphabetProgress17", 1);
  open_check();
  ASSERT_TRUE(h().tap("Canvas/EraseCheck/Keep"));
  EXPECT_FALSE(find("Canvas/EraseCheck")->active_self());
  EXPECT_EQ(h().pref("AlphabetProgress17"), 1);
}

TEST_F(EraseCheck, ErasingErasesTheProgressAndNothingElse) {
  // Ordinals 0 and 29 lie just outside the alphabet's 1 to 28, but erasing covers them too.
  // Together with the key for ordinal 30 below, they pin both ends of the erased range.
  for (int n : {0, 1, 28, 29}) eng().prefs().set_int("AlphabetProgress3" + std::to_string(n), 3);
  eng().prefs().set_int("AlphabetProgress430", 4);
  eng().prefs().set_int("Language", 1);
  eng().prefs().set_int("bgSoundOff", 1);
  eng().prefs().set_int("rated", 1);
  ASSERT_TRUE(h().tap("Canvas/SettingsButton"));
  ASSERT_TRUE(h().tap("Canvas/Settings/Puzzles/Puzzle2"));
  ASSERT_TRUE(answer_gate(h()));
  // The settings must be closed again, because open_check begins by pressing their button on the
  // menu.
  ASSERT_TRUE(h().tap("Canvas/Settings/Close"));
  open_check();
  ASSERT_TRUE(h().tap("Canvas/EraseCheck/Erase"));
  EXPECT_FALSE(find("Canvas/EraseCheck")->active_self());
  // An erased key reads as 0, the same as one never saved.
  for (int n : {0, 1, 28, 29}) EXPECT_EQ(h().pref("AlphabetProgress3" + std::to_string(n)), 0) << n;
  EXPECT_EQ(h().pref("AlphabetProgress430"), 4) << "erasing never reached ordinal 30";
  EXPECT_EQ(h().pref("Language"), 1);
  EXPECT_EQ(h().pref("bgSoundOff"), 1);
  EXPECT_EQ(h().pref("rated"), 1);
  ASSERT_NE(GameState::instance.get(), nullptr);
  // This flag is held by the game state, not read from a preference here, so it is checked
  // separately from the saved keys.
  EXPECT_TRUE(GameState::instance.get()->is_second_puzzle_cross);
}

}  // namespace
}  // namespace game::testing
