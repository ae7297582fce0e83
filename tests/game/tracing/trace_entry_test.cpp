// Where tracing is reached: the reward card's "trace it" and the sticker book,
// in their real scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "game/rewards/reward_card.h"
#include "game/state/game_state.h"
#include "game/tracing/letter_trace.h"
#include "game/tracing/trace_panel.h"
#include "game/tracing/trace_progress.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

using engine::Vec2;

class TraceEntryTest : public CookedGame {
 protected:
  TracePanel* panel() { return h().find("Canvas/Trace")->get_component<TracePanel>(); }
  // Needs the panel open with its form built. A failed assertion here returns from this helper
  // only, and the calling test carries on.
  void trace_isolated() {
    engine::Object* o = h().find("Canvas/Trace/Form/Trace");
    ASSERT_NE(o, nullptr);
    auto* t = o->get_component<LetterTrace>();
    for (const auto& stroke : t->strokes) {
      h().press(stroke.front());
      for (std::size_t i = 1; i < stroke.size(); ++i) {
        const Vec2 a = stroke[i - 1], b = stroke[i];
        // The pointer moves in short steps because a jump along a stroke is refused. A segment 100
        // long gets 3 steps of about 33, and one under 30 gets a single step. The last step lands
        // exactly on the segment's end.
        const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 30));
        for (int k = 1; k <= n; ++k) h().move(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
      }
      h().release();
    }
    ASSERT_TRUE(t->complete);
  }
};

TEST_F(TraceEntryTest, TheRewardCardsTraceItOpensTheFinishedLetter) {
  open(kPicturePuzzles);
  GameState::instance.get()->selected_letter = 9;
  RewardCard::instance.get()->show(9);
  h().frames(1);
  ASSERT_TRUE(h().find("Canvas/Reward/Card/Actions/TraceIt")->active_in_hierarchy());
  ASSERT_TRUE(h().tap("Canvas/Reward/Card/Actions/TraceIt"));
  h().frames(1);
  EXPECT_EQ(panel()->letter, 9);
  EXPECT_EQ(panel()->form, "isolated");
  trace_isolated();
  // Finishing the last stroke is enough to save the form's key; the panel is still open here.
  EXPECT_EQ(h().pref(trace_key("isolated", 9)), 1);
}

TEST_F(TraceEntryTest, AStickeredLetterIsTracedFromTheBookAndThenWearsAStar) {
  open(kSelection);
  // Saved before the book is opened, so that letter 5 has its sticker when the pages are shown.
  eng().prefs().set_int("Sticker5", 1);
  ASSERT_TRUE(h().tap("Canvas/Stickers"));
  h().frames(1);
  // No sticker: the place opens nothing.
  ASSERT_TRUE(h().tap("Canvas/StickerBook/Book/Page/Place6"));
  h().frames(1);
  // Letter 0 means the panel has nothing open. The tap itself succeeded, so it was the place that
  // declined.
  EXPECT_EQ(panel()->letter, 0);
  EXPECT_FALSE(h().find("Canvas/StickerBook/Book/Page/Place5/Star")->active_self());

  ASSERT_TRUE(h().tap("Canvas/StickerBook/Book/Page/Place5"));
  h().frames(1);
  EXPECT_EQ(panel()->letter, 5);
  trace_isolated();
  h().tap("Canvas/Trace/Close");
  h().frames(2);
  EXPECT_EQ(panel()->letter, 0);
  // The star is looked for only after the panel closes, with the book still open beneath it.
  // Checking the hierarchy also proves that the page around the star is showing.
  EXPECT_TRUE(h().find("Canvas/StickerBook/Book/Page/Place5/Star")->active_in_hierarchy());
  EXPECT_FALSE(h().find("Canvas/StickerBook/Book/Page/Place6/Star")->active_self());
}

TEST_F(TraceEntryTest, TheBackKeyClosesTheTracingFirstAndTheIdleHelpWaitsWhileItIsOpen) {
  open(kSelection);
  // Set before the puzzle scene opens, so that scene starts with letter 2 already chosen.
  GameState::instance.get()->selected_letter = 2;
  open(kLetterPuzzles);
  h().seconds(8);  // the crabs bring the pieces in
  panel()->open_letter(2);
  h().frames(1);
  engine::Object* hint = h().find("Canvas/IdleHelp/Hint");
  ASSERT_NE(hint, nullptr);
  bool helped = false;
  for (int i = 0; i < 17 * 60; ++i) {  // past the idle help's 8 and 15 s
    h().frames(1);
    // The hint is checked on every frame and remembered, since one that appeared and hid again
    // would be missed by a single look at the end.
    helped = helped || hint->active_in_hierarchy();
  }
  EXPECT_FALSE(helped);
  // One press must be used up by the panel; if it also reached the scene, the puzzle would be left
  // as well.
  h().key("back");
  h().frames(1);
  EXPECT_EQ(panel()->letter, 0);
  EXPECT_EQ(active(), kLetterPuzzles);  // only the panel closed
}

}  // namespace
}  // namespace game::testing
