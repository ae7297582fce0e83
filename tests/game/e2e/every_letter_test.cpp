// Every letter played from its button on the selection screen through all
// four puzzles on the real cooked boards, to the four marks on its button,
// its sticker and the day in the device's diary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/calendar.h"
#include "game/rewards/reward_card.h"
#include "game/rewards/stickers.h"
#include "game/state/game_state.h"
#include "game/state/play_diary.h"
#include "tests/game/e2e/letter_player.h"

namespace game::testing {
namespace {

class EveryLetter : public LetterPlayer, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    engine::calendar().follow_device();
    LetterPlayer::TearDown();
  }
};

TEST_P(EveryLetter, PlaysAllFourPuzzlesAndLightsItsFourMarks) {
  const int n = GetParam();
  engine::calendar().fix_today(20812);
  open(kSelection);
  EXPECT_EQ(marks_of(n), std::vector<bool>(4, false));
  ASSERT_TRUE(press_letter(n));
  ASSERT_TRUE(run_until_scene(kLetterPuzzles));
  ASSERT_EQ(GameState::instance.get()->selected_letter, n);

  play_letter_board(n);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(h().tap("Canvas/Next"));
  ASSERT_TRUE(run_until_scene(kPicturePuzzles));

  play_picture_board(n);
  if (HasFatalFailure()) return;
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(pref_of(p, n), p) << "puzzle " << p;

  // The letter's reward covers the way on until it is put away; its sticker is written once.
  RewardCard* card = RewardCard::instance.get();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->shown_letter(), n);
  EXPECT_TRUE(has_sticker(eng().prefs(), n));
  // The device's diary: today played, with this letter finished and begun first.
  const std::vector<PlayedDay> days = played_days(eng().prefs());
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days.back().day, 20812);
  EXPECT_EQ(days.back().letters, std::vector<int>{n});
  EXPECT_EQ(letter_begun(eng().prefs(), n), 1);
  ASSERT_TRUE(h().tap("Canvas/Reward/Card/Close"));
  EXPECT_FALSE(card->shown());

  // On to the next letter, which starts with its puzzle 1; from there (or
  // straight after the last letter) back to the selection.
  ASSERT_TRUE(h().tap("Canvas/NextLetter"));
  if (n < 28) {
    const engine::ObjectRef old_canvas(find("Canvas"));
    ASSERT_TRUE(
        step_until([&] { return !old_canvas.get() && active() == kLetterPuzzles; }, 20, "the next letter's puzzles"));
    ASSERT_TRUE(run_until_scene(kLetterPuzzles));
    EXPECT_EQ(GameState::instance.get()->selected_letter, n + 1);
    ASSERT_TRUE(h().tap("Canvas/Back"));
  }
  ASSERT_TRUE(run_until_scene(kSelection));
  EXPECT_EQ(marks_of(n), std::vector<bool>(4, true));
  if (n < 28) {
    EXPECT_EQ(marks_of(n + 1), std::vector<bool>(4, false)) << "the next letter was never played";
  }
}

INSTANTIATE_TEST_SUITE_P(Alphabet, EveryLetter, ::testing::Range(1, 29), [](const ::testing::TestParamInfo<int>& test) {
  return "Letter" + std::to_string(test.param);
});

}  // namespace
}  // namespace game::testing
