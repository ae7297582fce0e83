// A letter button: its progress marks from the saved progress, and the
// press that stores the letter and opens the first puzzle scene not crossed out.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/state/progress.h"
#include "tests/game/screens/letter_selection_fixture.h"

namespace game {
namespace {

using testing::SelectionLayout;
using testing::SelectionScreen;

// Tries letter buttons on a small selection screen built from a SelectionLayout, which names the
// letters and their marks. The marks tests write progress to the preferences and then call open(),
// because marks are lit as the screen opens; the press tests open first, since they need the live
// GameState and LoadingPanel. A press stores the letter and shrinks the button at once, and a
// delayed call, BackToOrigionalSCale, restores the size and asks the loading panel for scene 3 or
// 4. The frame counts in the press tests rest on that delay of 0.2 s.
TEST(LetterButtonMarks, MarkKIsLitWhenAnyKeyOfTheLetterHoldsK) {
  struct Case {
    const char* name;
    int ordinal;
    std::array<int, 4> stored;  // under kAlphabetProgress1..4 + ordinal
    std::array<bool, 4> lit;
  };
  const std::vector<Case> cases{
      {"puzzles 1, 2 and 4 done", 7, {1, 2, 0, 4}, {true, true, false, true}},
      {"nothing done", 7, {0, 0, 0, 0}, {false, false, false, false}},
      {"all done", 28, {1, 2, 3, 4}, {true, true, true, true}},
      // The value read decides the mark, not the key it was read under.
      {"values in other keys", 12, {3, 0, 1, 0}, {true, false, true, false}},
      {"the same value everywhere", 12, {2, 2, 2, 2}, {false, true, false, false}},
      {"values outside 1..4 light nothing", 3, {5, -1, 0, 40}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionLayout layout;
    // The neighbour has nothing stored, so a mark lit on the wrong button shows up.
    layout.letters = {c.ordinal, c.ordinal + 1};
    SelectionScreen screen(layout);
    // For the stored values 3, 0, 1, 0 the key of family 1 holds 3 and that of family 3 holds 1,
    // so marks 3 and 1 are lit and 2 and 4 stay dark.
    for (int p = 1; p <= 4; ++p) screen.engine.prefs().set_int(progress_key(p, c.ordinal), c.stored[p - 1]);
    screen.open();
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(screen.mark_shown(c.ordinal, k), c.lit[k - 1]) << "mark " << k;
      EXPECT_FALSE(screen.mark_shown(c.ordinal + 1, k)) << "neighbour's mark " << k;
    }
  }
}

// Family and ordinal are joined without a separator, so AlphabetProgress11 is family 1 of letter
// 1. The families 1 to 4 are single digits, which keeps two different pairs from sharing a key.
TEST(LetterButtonMarks, ReadsTheKeyOfFamilyThenOrdinal) {
  // Letter 12, puzzle 3 is AlphabetProgress312; letter 1's keys must not light letter 12.
  SelectionLayout layout;
  layout.letters = {1, 12};
  SelectionScreen screen(layout);
  screen.engine.prefs().set_int("AlphabetProgress312", 3);
  screen.engine.prefs().set_int("AlphabetProgress11", 1);
  screen.open();
  EXPECT_TRUE(screen.mark_shown(12, 3));
  EXPECT_FALSE(screen.mark_shown(12, 1));
  EXPECT_TRUE(screen.mark_shown(1, 1));
  EXPECT_FALSE(screen.mark_shown(1, 3));
}

TEST(LetterButtonMarks, AfterErasingProgressNoMarkIsLitButAuthoredMarksStay) {
  SelectionLayout layout;
  layout.letters = {1, 14, 28};
  // Mark 2 is authored as shown and has to stay so with nothing stored: opening the screen turns
  // marks on but does not turn them off.
  layout.marks_shown_as_authored = {2};
  SelectionScreen screen(layout);
  for (int ordinal : layout.letters)
    for (int p = 1; p <= 4; ++p) screen.engine.prefs().set_int(progress_key(p, ordinal), p);
  // Every key was filled just before, so the erase has something to remove, and it comes before
  // open() because that is when the marks are read.
  erase_progress(screen.engine.prefs());
  screen.open();
  for (int ordinal : layout.letters)
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(screen.mark_shown(ordinal, k), k == 2) << ordinal << " mark " << k;
}

TEST(LetterButtonMarks, MarksAreLitAgainEachTimeTheScreenOpens) {
  SelectionScreen screen;
  screen.open();
  EXPECT_FALSE(screen.mark_shown(1, 2));
  screen.engine.prefs().set_int(progress_key(2, 1), 2);  // finished in a puzzle scene meanwhile
  screen.open();
  EXPECT_TRUE(screen.mark_shown(1, 2));
}

// The stored values 3 and 4 have no mark to light here. They must be passed over without harming
// the first two marks or the press.
TEST(LetterButtonMarks, AButtonWithTooFewMarksStillLightsWhatItHasAndWorks) {
  SelectionLayout layout;
  layout.marks_per_letter = 2;
  SelectionScreen screen(layout);
  for (int p = 1; p <= 4; ++p) screen.engine.prefs().set_int(progress_key(p, 1), p);
  screen.open();
  EXPECT_TRUE(screen.mark_shown(1, 1));
  EXPECT_TRUE(screen.mark_shown(1, 2));
  ASSERT_TRUE(screen.h.tap("Canvas/Strip/Letter1"));
  EXPECT_EQ(GameState::instance.get()->selected_letter, 1);
}

// The first two flags alone decide: both set gives scene 4, anything else scene 3. Crossing out
// puzzles 3 and 4 changes nothing, as the cases with those flags set show.
TEST(LetterButtonPress, OpensPuzzles34OnlyWhenPuzzles1And2AreBothCrossedOut) {
  struct Case {
    const char* name;
    bool first, second, third, fourth;
    int scene;
  };
  const std::vector<Case> cases{
      {"nothing crossed out", false, false, false, false, 3}, {"only puzzle 1", true, false, false, false, 3},
      {"only puzzle 2", false, true, false, false, 3},        {"puzzles 3 and 4", false, false, true, true, 3},
      {"puzzles 1 and 2", true, true, false, false, 4},       {"puzzles 1, 2 and 3", true, true, true, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionLayout layout;
    layout.letters = {4, 5};
    SelectionScreen screen(layout);
    screen.open();
    GameState* state = GameState::instance.get();
    ASSERT_NE(state, nullptr);
    // The flags change after the screen has opened, so the button has to read them from the
    // GameState when it is pressed or later, not keep what it saw at the start.
    state->is_first_puzzle_cross = c.first;
    state->is_second_puzzle_cross = c.second;
    state->is_third_puzzle_cross = c.third;
    state->is_fourth_puzzle_cross = c.fourth;
    ASSERT_TRUE(screen.h.tap("Canvas/Strip/Letter5"));
    EXPECT_EQ(state->selected_letter, 5);
    EXPECT_EQ(screen.wait_for_scene_change(), c.scene);
    // The letter has to survive the change of scene as well, because the puzzle scene takes it
    // from there.
    EXPECT_EQ(GameState::instance.get()->selected_letter, 5);
  }
}

TEST(LetterButtonPress, ShrinksForAFifthOfASecondThenSpringsBackAsTheLoadIsAsked) {
  SelectionScreen screen;
  screen.open();
  engine::Object* button = screen.letter(1);
  // Silences whatever was already sounding, so that is_playing() below can be true only because of
  // the press.
  screen.own_channel()->stop();
  ASSERT_TRUE(screen.h.tap("Canvas/Strip/Letter1"));  // the click lands on the release frame
  EXPECT_EQ(screen.own_channel()->clip_ref().id(), "sfx/select");
  EXPECT_TRUE(screen.own_channel()->is_playing());
  EXPECT_EQ(button->local_scale(), (engine::Vec3{0.9f, 0.9f, 0.9f}));
  // 0.2 s is 12 frames; the release frame was the first of them.
  screen.h.frames(10);
  EXPECT_EQ(button->local_scale(), (engine::Vec3{0.9f, 0.9f, 0.9f}));
  EXPECT_FALSE(screen.panel_shown());
  EXPECT_TRUE(LoadingPanel::instance.get()->load_index == 0);
  // The release frame and the ten after it make 11, one short of the delay. Two more make 13, past
  // it, so the button is back to size and the load has been asked for.
  screen.h.frames(2);
  EXPECT_EQ(button->local_scale(), (engine::Vec3{1, 1, 1}));
  EXPECT_TRUE(screen.panel_shown());
  EXPECT_EQ(LoadingPanel::instance.get()->load_index, 3);
}

TEST(LetterButtonPress, ASecondPressWithinTheFifthOfASecondWins) {
  SelectionLayout layout;
  layout.letters = {5, 9};
  SelectionScreen screen(layout);
  screen.open();
  ASSERT_TRUE(screen.h.tap("Canvas/Strip/Letter5"));
  ASSERT_TRUE(screen.h.tap("Canvas/Strip/Letter9"));  // two frames later
  GameState* state = GameState::instance.get();
  // The letter is stored at the press itself, so the second press overwrites the first before
  // either delayed call comes. Letter 5's call is not cancelled and asks for the scene first, but
  // the scene depends on the crossed-out flags and not on the letter, so the puzzle still opens
  // for 9.
  EXPECT_EQ(state->selected_letter, 9);
  auto* five = screen.letter(5)->get_component<LetterButton>();
  auto* nine = screen.letter(9)->get_component<LetterButton>();
  EXPECT_TRUE(five->is_invoking("BackToOrigionalSCale"));
  EXPECT_TRUE(nine->is_invoking("BackToOrigionalSCale"));
  // Counting each release frame as 1, letter 5 is now at frame 14 and letter 9, pressed two frames
  // later, at 12.
  screen.h.frames(11);  // letter 5's call has come, letter 9's not yet
  EXPECT_EQ(screen.letter(5)->local_scale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(screen.letter(9)->local_scale(), (engine::Vec3{0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(LoadingPanel::instance.get()->load_index, 3);
  EXPECT_EQ(screen.wait_for_scene_change(), 3);
  EXPECT_EQ(GameState::instance.get()->selected_letter, 9);
}

TEST(LetterButtonPress, TwoPressesOfOneButtonScheduleTwoCallsToTheSameScene) {
  SelectionScreen screen;
  screen.open();
  // With both flags set the expected scene is 4, which differs from the 3 that a fresh GameState
  // would give.
  GameState::instance.get()->is_first_puzzle_cross = true;
  GameState::instance.get()->is_second_puzzle_cross = true;
  auto* click = screen.letter(1)->get_component<LetterButton>();
  // Called directly instead of tapped, so no frames pass inside the press. After the waits of 3
  // and 10 frames the first call is 13 frames old and due, the second only 10.
  click->my_button_caller();
  screen.h.frames(3);
  click->my_button_caller();
  screen.h.frames(10);
  // The first call has asked for the scene and sprung the button back,
  // though the second press's call is still to come.
  EXPECT_EQ(LoadingPanel::instance.get()->load_index, 4);
  EXPECT_EQ(screen.letter(1)->local_scale(), (engine::Vec3{1, 1, 1}));
  EXPECT_TRUE(click->is_invoking("BackToOrigionalSCale"));
  // The second call is still waiting when the load begins; it asks for the same scene, so the
  // result does not depend on whether it comes in time.
  EXPECT_EQ(screen.wait_for_scene_change(), 4);
}

}  // namespace
}  // namespace game
