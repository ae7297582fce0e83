// The grown-ups' corner on the cooked menu: behind the gate, the map of the
// saved progress and the letters to practise next (started, not finished),
// read from a table of saved values that includes values the game never writes.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/grown_ups/practice_list.h"
#include "tests/game/grown_ups/answer_gate.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

class Corner : public CookedGame {
 protected:
  void SetUp() override {
    CookedGame::SetUp();
    open(kMenu);
  }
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
  const Saved saved[] = {
      {"AlphabetProgress12", 1},  // ب: one of four
      {"AlphabetProgress13", 1},  {"AlphabetProgress23", 2}, {"AlphabetProgress33", 3},
      {"AlphabetProgress43", 4},  // ت: finished
      {"AlphabetProgress18", 1},  {"AlphabetProgress28", 2},  // د: two of four
      {"AlphabetProgress15", 9},  // a value never written: ج not started
      {"AlphabetProgress428", 4},  // ي: only the last
  };
  for (const Saved& s : saved) eng().prefs().set_int(s.key, s.value);
  open_corner();
  EXPECT_EQ(practise(), "ب   د   ي");
  EXPECT_EQ(component<engine::Image>("Canvas/Corner/Map/Letter3/Mark4")->sprite.id(), "art/marks/mark_4");
  EXPECT_EQ(component<engine::Image>("Canvas/Corner/Map/Letter5/Mark1")->sprite.id(), "art/marks/mark_1_off");
  // Read again each time it opens.
  ASSERT_TRUE(h().tap("Canvas/Corner/Close"));
  EXPECT_FALSE(find("Canvas/Corner")->active_in_hierarchy());
  eng().prefs().set_int("AlphabetProgress22", 2);
  eng().prefs().set_int("AlphabetProgress32", 3);
  eng().prefs().set_int("AlphabetProgress42", 4);
  open_corner();
  EXPECT_EQ(practise(), "د   ي");
}

TEST_F(Corner, NothingToPractiseWhenNothingIsStartedOrAllIsDone) {
  open_corner();
  EXPECT_EQ(practise(), component<PracticeList>("Canvas/Corner/Practise")->none);
}

TEST_F(Corner, AWrongAnswerKeepsItClosed) {
  ASSERT_TRUE(h().tap("Canvas/CornerButton"));
  Gate* gate = component<Gate>(kGatePath);
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(type_on_gate(h(), std::to_string(gate->first * gate->second + 1)));
  ASSERT_TRUE(h().tap(std::string(kGatePath) + "/Keys/Answer"));
  EXPECT_FALSE(find("Canvas/Corner")->active_in_hierarchy());
}

}  // namespace
}  // namespace game::testing
