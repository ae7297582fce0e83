// The gentle stop through the real scenes: the minutes a grown-up chooses
// in the corner, the play counted on the puzzle stages, the goodbye at the
// end of the next puzzle (never in the middle of its close), the crabs
// waving, and the way back to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animation_state_machine.h"
#include "engine/ui/image.h"
#include "game/grown_ups/gentle_stop.h"
#include "game/grown_ups/goodbye.h"
#include "game/state/game_state.h"
#include "tests/game/e2e/letter_player.h"
#include "tests/game/grown_ups/answer_gate.h"

namespace game::testing {
namespace {

constexpr int kLetter = 2;

class GentleStopScene : public LetterPlayer {
 protected:
  void open_letter(int minutes) {
    eng().prefs().set_int("GentleStopMinutes", minutes);
    open(kSelection);
    GameState::instance.get()->selected_letter = kLetter;
    open(kLetterPuzzles);
  }
  GentleStop* stop() { return GentleStop::instance.get(); }
  // Puzzle 1 up to the right letter chosen: its close has just begun.
  void play_letter_board_until_choice_closes(const std::function<void()>& after_drop) {
    LetterBoard* board = LetterBoard::instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(step_until([&] { return autoplay::letter_pieces_ready(*board); }, kOpening, "the letter's pieces"));
    for (const autoplay::Move& m : autoplay::letter_piece_moves(*board)) drop_on(*m.piece.get(), *m.place.get());
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextStage"); }, kClose, "the next-stage button"));
    ASSERT_TRUE(h().tap("Canvas/NextStage"));
    ASSERT_TRUE(step_until([&] { return autoplay::choice_ready(*board); }, kOpening, "the candidate letters"));
    const std::vector<autoplay::Move> right = autoplay::choice_moves(*board);
    ASSERT_EQ(right.size(), 1u);
    drop_on(*right.front().piece.get(), *right.front().place.get());
    if (after_drop) after_drop();
  }
  bool goodbye_shown() { return shown("Canvas/Goodbye/Panel"); }
};

TEST(GentleStopMinutes, OnlyTheChoicesTheCornerOffersStopAnything) {
  struct Case {
    bool saved;
    int value, minutes;
  };
  const Case cases[] = {{false, 0, 0}, {true, 0, 0},   {true, 10, 10},  {true, 20, 20},       {true, 30, 30},
                        {true, 15, 0}, {true, -10, 0}, {true, 1000, 0}, {true, 2147483647, 0}};
  for (const Case& c : cases) {
    engine::Engine e;
    if (c.saved) e.prefs().set_int("GentleStopMinutes", c.value);
    EXPECT_EQ(gentle_stop_minutes(e.prefs()), c.minutes) << c.value;
  }
}

TEST_F(GentleStopScene, PlayIsCountedOnThePuzzleStagesOnly) {
  open(kMenu);
  ASSERT_NE(stop(), nullptr);
  h().seconds(5);
  EXPECT_FLOAT_EQ(stop()->played_seconds(), 0) << "the menu is not play";
  open_letter(10);
  ASSERT_NE(stop(), nullptr);
  const float before = stop()->played_seconds();
  h().seconds(3);
  EXPECT_NEAR(stop()->played_seconds() - before, 3, 0.05);
}

TEST_F(GentleStopScene, TheMinutesPassingMidCloseWaitForItsEndThenTheCrabsWaveGoodbyeAndTheMenuComes) {
  open_letter(10);
  ASSERT_NE(stop(), nullptr);
  stop()->add_play(10 * 60 - 200);  // more than the letter takes to build and choose
  ASSERT_FALSE(stop()->due());
  bool due_mid_close = false;
  // The minutes run out as the letter choice closes, not before.
  play_letter_board_until_choice_closes([&] {
    stop()->add_play(201);
    due_mid_close = true;
  });
  ASSERT_TRUE(due_mid_close);
  // The close runs on to its end (the puzzle saved) with no goodbye over it.
  for (int frame = 0; frame < 60 * 30 && pref_of(1, kLetter) != 1; ++frame) {
    ASSERT_FALSE(goodbye_shown()) << "the goodbye came in the middle of the close";
    h().frames(1);
  }
  ASSERT_EQ(pref_of(1, kLetter), 1);
  h().frames(1);
  EXPECT_TRUE(goodbye_shown());
  EXPECT_FLOAT_EQ(stop()->played_seconds(), 0) << "the count starts over at the goodbye";
  // The crabs wave.
  auto* crab = component<engine::AnimationStateMachine>("Canvas/Goodbye/Panel/Crab1");
  ASSERT_NE(crab, nullptr);
  bool waved = false;
  for (int i = 0; i < 120 && !waved; ++i, h().frames(1)) waved = crab->current_state_name() == "updown";
  EXPECT_TRUE(waved);
  EXPECT_TRUE(run_until_scene(kMenu, 60 * 12)) << "no way back to the menu";
}

TEST_F(GentleStopScene, BeforeTheMinutesOrWithNoStopThePlayGoesOn) {
  for (int minutes : {0, 10}) {
    SCOPED_TRACE(minutes);
    open_letter(minutes);
    stop()->start_over();
    stop()->add_play(9 * 60);
    play_letter_board_until_choice_closes({});
    ASSERT_TRUE(step_until([&] { return pref_of(1, kLetter) == 1; }, kClose, "puzzle 1 saved"));
    h().seconds(1);
    EXPECT_FALSE(goodbye_shown());
    eng().prefs().set_int("AlphabetProgress1" + std::to_string(kLetter), 0);
  }
}

TEST_F(GentleStopScene, TheCornerSavesTheChoiceBehindTheGateAndStartsTheCountOver) {
  open(kMenu);
  ASSERT_NE(stop(), nullptr);
  stop()->add_play(100);
  ASSERT_TRUE(h().tap("Canvas/CornerButton"));
  ASSERT_TRUE(answer_gate(h()));
  const char* buttons[] = {"Never", "Ten", "Twenty", "Thirty"};
  const int minutes[] = {0, 10, 20, 30};
  for (int chosen = 3; chosen >= 0; --chosen) {
    SCOPED_TRACE(buttons[chosen]);
    ASSERT_TRUE(h().tap(std::string("Canvas/Corner/Stop/") + buttons[chosen]));
    EXPECT_EQ(eng().prefs().get_int("GentleStopMinutes"), minutes[chosen]);
    EXPECT_FLOAT_EQ(stop()->played_seconds(), 0);
    for (int k = 0; k < 4; ++k) {
      const float alpha = component<engine::Image>(std::string("Canvas/Corner/Stop/") + buttons[k])->color.a;
      EXPECT_EQ(alpha == 1.0f, k == chosen) << buttons[k];
    }
  }
}

}  // namespace
}  // namespace game::testing
