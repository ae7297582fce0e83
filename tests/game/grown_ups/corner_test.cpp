// The grown-ups' corner on the cooked menu: behind the gate, the map of the
// saved progress, the letters to practise next (started, not finished, the
// oldest begun first), the days played with the letters finished on each,
// and the credits, read from tables of saved values that include values the
// game never writes.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/calendar.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/grown_ups/played_days_list.h"
#include "game/grown_ups/practice_list.h"
#include "game/state/play_diary.h"
#include "tests/game/grown_ups/answer_gate.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

// Each test starts on a freshly opened menu, writes raw values into the preferences, then goes
// through the gate with open_corner and compares the texts and sprites the corner shows. Values
// have to be saved before the corner opens, because the panel takes its contents from the
// preferences at that moment. The calendar is shared by the whole process, so a day fixed by one
// test is released in TearDown.
class Corner : public CookedGame {
 protected:
  void SetUp() override {
    CookedGame::SetUp();
    open(kMenu);
  }
  void TearDown() override {
    // Hands the date back to the device before the base class tears down; otherwise a day fixed
    // here would still be today for the next test.
    engine::calendar().follow_device();
    CookedGame::TearDown();
  }
  // Can be called again once the corner has been closed. The panel must stay inactive between the
  // button and the answer, which shows that it is the gate that opens it.
  void open_corner() {
    ASSERT_TRUE(h().tap("Canvas/CornerButton"));
    ASSERT_FALSE(find("Canvas/Corner")->active_self()) << "shown before the gate";
    ASSERT_TRUE(answer_gate(h()));
    ASSERT_TRUE(find("Canvas/Corner")->active_in_hierarchy());
  }
  std::string practise() { return component<engine::Text>("Canvas/Corner/Practise")->text; }
};

TEST_F(Corner, ShowsTheMapAndTheLettersStartedAndNotFinished) {
  struct Saved {
    const char* key;
    int value;
  };
  // A key is the prefix, the puzzle and then the letter's ordinal, and a finished puzzle saves its
  // own number. So 12 is puzzle 1 of letter 2, and 428 is puzzle 4 of letter 28.
  const Saved saved[] = {
      {"AlphabetProgress12", 1},  // ب: one of four
      {"AlphabetProgress13", 1},  {"AlphabetProgress23", 2},
      {"AlphabetProgress33", 3},  {"AlphabetProgress43", 4},  // ت: finished
      {"AlphabetProgress18", 1},  {"AlphabetProgress28", 2},  // د: two of four
      {"AlphabetProgress15", 9},                              // a value never written: ج not started
      {"AlphabetProgress428", 4},                             // ي: only the last
  };
  for (const Saved& s : saved) eng().prefs().set_int(s.key, s.value);
  open_corner();
  // No LetterBegun value is saved here, so the three letters come in alphabet order: 2, 8, 28.
  EXPECT_EQ(practise(), "ب   د   ي");
  EXPECT_EQ(component<engine::Image>("Canvas/Corner/Map/Letter3/Mark4")->sprite.id(), "art/marks/mark_4");
  // The 9 saved for puzzle 1 of letter 5 is not the 1 that finishing it writes, so the mark stays
  // out.
  EXPECT_EQ(component<engine::Image>("Canvas/Corner/Map/Letter5/Mark1")->sprite.id(), "art/marks/mark_1_off");
  // Read again each time it opens.
  ASSERT_TRUE(h().tap("Canvas/Corner/Close"));
  EXPECT_FALSE(find("Canvas/Corner")->active_in_hierarchy());
  // With puzzle 1 already saved, these three finish letter 2 while the corner is closed, so it has
  // to leave the list on the next opening.
  eng().prefs().set_int("AlphabetProgress22", 2);
  eng().prefs().set_int("AlphabetProgress32", 3);
  eng().prefs().set_int("AlphabetProgress42", 4);
  open_corner();
  EXPECT_EQ(practise(), "د   ي");
}

// Alphabet order would give 5, 9, 12. The begun numbers put 12 (1) before 5 (2), and the negative
// number of 9 goes ahead of both, so the expected order is 9, 12, 5.
TEST_F(Corner, TheLetterBegunLongestAgoComesFirst) {
  for (int n : {5, 9, 12}) eng().prefs().set_int("AlphabetProgress1" + std::to_string(n), 1);
  eng().prefs().set_int("LetterBegun12", 1);
  eng().prefs().set_int("LetterBegun5", 2);
  eng().prefs().set_int("LetterBegun9", -4);  // never written: begun before the order was kept
  open_corner();
  EXPECT_EQ(practise(), "ذ   س   ج");
}

TEST_F(Corner, TheDaysPlayedLatestFirstWithTheLettersFinishedOnEach) {
  struct Saved {
    const char* key;
    int value;
  };
  const int christmas = engine::day_number({2026, 12, 25});
  // Bit n-1 of a day's letters stands for letter n, so bits 1 and 7 are letters 2 and 8. Entry 2
  // is 20 December, earlier than the 23rd before it, and is left out of both the list and the
  // count of 2. The -1 sets every bit, yet that day is still listed, without letters.
  const Saved saved[] = {
      {"PlayedDay1", christmas - 2}, {"PlayedDayLetters1", (1 << 1) | (1 << 7)},  // ب and د
      {"PlayedDay2", christmas - 5},                                              // out of order: passed over
      {"PlayedDay3", christmas},     {"PlayedDayLetters3", -1},                   // no letter the game writes
  };
  for (const Saved& s : saved) eng().prefs().set_int(s.key, s.value);
  open_corner();
  EXPECT_EQ(component<engine::Text>("Canvas/Corner/Days/En")->text, "Fri 25 Dec 2026\nWed 23 Dec 2026:  ب د");
  // The Arabic list shows the same days with Arabic-Indic digits and an Arabic comma before the
  // letters instead of a colon.
  EXPECT_EQ(component<engine::Text>("Canvas/Corner/Days/Ar")->text,
            "الجمعة ٢٥ ديسمبر ٢٠٢٦\nالأربعاء ٢٣ ديسمبر ٢٠٢٦،  ب د");
  EXPECT_EQ(component<engine::Text>("Canvas/Corner/DaysLabel/En")->text, "Days played: 2");
  EXPECT_EQ(component<engine::Text>("Canvas/Corner/DaysLabel/Ar")->text, "أيام اللعب: ٢");
}

TEST_F(Corner, NoDayPlayedSaysSo) {
  open_corner();
  auto* list = component<PlayedDaysList>("Canvas/Corner/Days");
  ASSERT_NE(list, nullptr);
  // The expected wording is read from the component, so rewording the content does not break this
  // test.
  EXPECT_EQ(component<engine::Text>("Canvas/Corner/Days/En")->text, list->none_en);
  EXPECT_EQ(component<engine::Text>("Canvas/Corner/Days/Ar")->text, list->none_ar);
}

TEST_F(Corner, TheCreditsOpenOverTheCornerAndTheBackKeyClosesThemFirst) {
  open_corner();
  EXPECT_FALSE(find("Canvas/Credits")->active_in_hierarchy());
  ASSERT_TRUE(h().tap("Canvas/Corner/CreditsButton"));
  ASSERT_TRUE(find("Canvas/Credits")->active_in_hierarchy());
  const std::string credits = component<engine::Text>("Canvas/Credits/Text/En")->text;
  for (const char* named : {"Twemoji", "CC-BY 4.0", "Noto Naskh Arabic", "SIL Open Font License", "SDL2", "HarfBuzz",
                            "FriBidi", "nlohmann/json", "espeak-ng"})
    EXPECT_NE(credits.find(named), std::string::npos) << named;
  // Credits is a sibling of Corner under the canvas, so both are active here and one key press
  // must close only the upper one.
  h().key("back");
  EXPECT_FALSE(find("Canvas/Credits")->active_in_hierarchy());
  EXPECT_TRUE(find("Canvas/Corner")->active_in_hierarchy());
  h().key("back");
  EXPECT_FALSE(find("Canvas/Corner")->active_in_hierarchy());
}

TEST_F(Corner, TheDiaryTakesTodayFromTheCalendar) {
  engine::calendar().fix_today(engine::day_number({2026, 12, 24}));
  note_played();
  note_letter_finished(8);
  // Moving the fixed day on stands in for midnight. Letter 8 was finished on the 24th, so it must
  // stay on that line, and the 25th is listed without letters.
  engine::calendar().fix_today(engine::day_number({2026, 12, 25}));
  note_played();
  open_corner();
  EXPECT_EQ(component<engine::Text>("Canvas/Corner/Days/En")->text, "Fri 25 Dec 2026\nThu 24 Dec 2026:  د");
}

TEST_F(Corner, NothingToPractiseWhenNothingIsStartedOrAllIsDone) {
  open_corner();
  EXPECT_EQ(practise(), component<PracticeList>("Canvas/Corner/Practise")->none);
}

TEST_F(Corner, AWrongAnswerKeepsItClosed) {
  ASSERT_TRUE(h().tap("Canvas/CornerButton"));
  Gate* gate = component<Gate>(kGatePath);
  ASSERT_NE(gate, nullptr);
  // One more than the product is wrong whatever numbers the gate drew: for 3 and 4 it types 13.
  ASSERT_TRUE(type_on_gate(h(), std::to_string(gate->first * gate->second + 1)));
  ASSERT_TRUE(h().tap(std::string(kGatePath) + "/Keys/Answer"));
  EXPECT_FALSE(find("Canvas/Corner")->active_in_hierarchy());
}

}  // namespace
}  // namespace game::testing
