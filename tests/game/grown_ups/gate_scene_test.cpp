// The grown-ups' gate on the cooked main menu, by pointer as a child or a
// grown-up would press: what the keypad's answers do, and that nothing which
// leaves the game or changes what the child has earned is reachable without
// the right answer.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/links.h"
#include "engine/platform/random.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/grown_ups/gate.h"
#include "game/grown_ups/gated_action.h"
#include "game/state/game_state.h"
#include "game/state/progress.h"
#include "tests/game/grown_ups/answer_gate.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

// Drives the gate on the main menu through taps and reads the result from the scene, the recorded
// links and the saved preferences. SetUp opens the menu and keeps a pointer to its Gate; the
// helpers then type on the keypad, and the tests read the gate's two factors to build right and
// wrong answers. A guarded control has to be tapped before anything is typed, because that tap is
// what shows the gate. The last tests go over the menu's button bindings as data, so that a
// control added later is covered too.
class GateScene : public CookedGame {
 protected:
  void SetUp() override {
    CookedGame::SetUp();
    open(kMenu);
    gate = component<Gate>("Canvas/Gate");
    ASSERT_NE(gate, nullptr);
  }
  // The cast is to a reference, so with any other link opener it throws std::bad_cast and a test
  // cannot mistake that for a list with no links.
  const std::vector<std::string>& links() { return dynamic_cast<engine::RecordingLinkOpener&>(eng().links()).opened(); }
  bool gate_shown() { return find("Canvas/Gate")->active_in_hierarchy(); }
  void type(const std::string& digits) { ASSERT_TRUE(type_on_gate(h(), digits)); }
  void answer(const std::string& digits) {
    type(digits);
    ASSERT_TRUE(h().tap("Canvas/Gate/Keys/Answer"));
  }
  void answer_right() { ASSERT_TRUE(answer_gate(h())); }
  // One more than the product is wrong for every pair. The factors are read at the moment of the
  // call, so a second call answers the new question and not the old one.
  void answer_wrong() { answer(std::to_string(gate->first * gate->second + 1)); }
  // Opens the erase control's gate: a guarded action whose effect is easy to see.
  void ask_from_erase() {
    ASSERT_TRUE(h().tap("Canvas/SettingsButton"));
    ASSERT_TRUE(h().tap("Canvas/Settings/Erase"));
    ASSERT_TRUE(gate_shown());
  }
  Gate* gate = nullptr;
};

TEST_F(GateScene, AsksTwoNumbersFromThreeToNineInTheChosenLanguage) {
  // The language changes while the menu stays open, so the gate has to follow it when it asks.
  // Only 1 expects Arabic; both 0 and 2 expect the English text.
  for (int language : {0, 2, 1}) {
    SCOPED_TRACE(language);
    eng().prefs().set_int("Language", language);
    ask_from_erase();
    EXPECT_GE(gate->first, 3);
    EXPECT_LE(gate->first, 9);
    EXPECT_GE(gate->second, 3);
    EXPECT_LE(gate->second, 9);
    const bool arabic = language == 1;
    auto* en = component<engine::Text>("Canvas/Gate/QuestionEn");
    auto* ar = component<engine::Text>("Canvas/Gate/QuestionAr");
    ASSERT_TRUE(en && ar);
    EXPECT_EQ(en->object().active_self(), !arabic);
    EXPECT_EQ(ar->object().active_self(), arabic);
    const std::string& shown = arabic ? ar->text : en->text;
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.find_first_of("0123456789"), std::string::npos) << shown;
    ASSERT_TRUE(h().tap("Canvas/Gate/Close"));
    EXPECT_FALSE(gate_shown());
    // The next round starts from the settings button on the menu, so the settings screen must be
    // closed again.
    ASSERT_TRUE(h().tap("Canvas/Settings/Close"));
  }
}

// Erasing is the guarded action here: its second look shown means the gate let it through.
TEST_F(GateScene, AnswersOnTheKeypad) {
  // One way of using the keypad, pressed once the gate is up, and what must be seen afterwards:
  // whether the erase check appeared, whether the gate is still there, and how many wrong answers
  // it has counted.
  struct Case {
    const char* what;
    std::function<void()> press;
    bool passed;
    bool still_shown;
    int wrong_answers;
  };
  const Case cases[] = {
      {"right", [this] { answer_right(); }, true, false, 0},
      {"wrong", [this] { answer_wrong(); }, false, true, 1},
      {"nothing typed", [this] { answer(""); }, false, true, 0},
      {"far too large",
       [this] {
         answer("99999999999");
         EXPECT_LE(gate->typed.size(), Gate::kMaxTyped);
       },
       false, true, 1},
      {"a digit taken back, then right",
       [this] {
         // If Back left the 7 in place, the right digits would follow it, 756 instead of 56 for 7
         // x 8, and the try would be wrong.
         type("7");
         ASSERT_TRUE(h().tap("Canvas/Gate/Keys/Back"));
         answer_right();
       },
       true, false, 0},
      {"right after two wrong",
       [this] {
         answer_wrong();
         answer_wrong();
         answer_right();
       },
       true, false, 0},
      {"three wrong",
       [this] {
         answer_wrong();
         answer_wrong();
         answer_wrong();
       },
       false, false, 3},
      {"closed", [this] { ASSERT_TRUE(h().tap("Canvas/Gate/Close")); }, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ask_from_erase();
    c.press();
    EXPECT_EQ(find("Canvas/EraseCheck")->active_self(), c.passed);
    EXPECT_EQ(gate_shown(), c.still_shown);
    // The count is compared only while the gate is up; for a gate that has closed, the row's
    // number is not read.
    if (c.still_shown) {
      EXPECT_EQ(gate->wrong_answers, c.wrong_answers);
    }
    // All rows share one open menu. What this row left showing is closed here, the gate first,
    // then the erase check, then the settings, so that the next row can ask again.
    if (gate_shown()) {
      ASSERT_TRUE(h().tap("Canvas/Gate/Close"));
    }
    if (c.passed) {
      ASSERT_TRUE(h().tap("Canvas/EraseCheck/Keep"));
    }
    ASSERT_TRUE(h().tap("Canvas/Settings/Close"));
  }
}

TEST_F(GateScene, EveryTryAsksNewNumbers) {
  // With a fixed seed the pairs are the same in every run, so the comparison below cannot fail by
  // bad luck.
  engine::random().seed(7);
  ask_from_erase();
  std::set<std::pair<int, int>> asked;
  // Two wrong answers and no more: a third closes the gate, as the keypad test shows, and there
  // would be no new pair to read. The pair is noted before each answer and once after the loop,
  // which makes three.
  for (int i = 0; i < 2; ++i) {
    asked.insert({gate->first, gate->second});
    answer_wrong();
  }
  asked.insert({gate->first, gate->second});
  // Three tries from 49 pairs: the same pair every time would mean no new numbers.
  EXPECT_GT(asked.size(), 1u);
  EXPECT_TRUE(gate->typed.empty()) << "a wrong answer leaves its digits";
}

TEST_F(GateScene, KeysOtherThanDigitsTypeNothing) {
  ask_from_erase();
  // The operation is called directly with arguments outside what a digit key stands for: the
  // numbers on either side of 0 to 9, a string, and an argument with no value.
  for (const engine::OpArg& arg :
       {engine::OpArg{-1}, engine::OpArg{10}, engine::OpArg{std::string("x")}, engine::OpArg{}})
    gate->call("Digit", arg);
  EXPECT_EQ(gate->typed, "");
}

// One row of the test below. screen_button opens the screen the control is on and is null when the
// control sits on the menu itself; prepare may be empty. happened is asked both before and after
// the right answer, so it must only read and never act.
struct GatedControl {
  const char* screen_button;
  const char* control;
  // Prepares what the control needs (a star chosen) and reads its effect.
  std::function<void()> prepare;
  std::function<bool()> happened;
};

class GatedControls : public GateScene {
 protected:
  // rfind from position 0 can match only at the start of the link, which makes this a prefix test.
  bool opened(const std::string& prefix) {
    for (const std::string& l : links())
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // With no GameState yet nothing counts as crossed, so the pointer is tested before its flag is
  // read.
  bool crossed_first() { return GameState::instance.get() && GameState::instance.get()->is_first_puzzle_cross; }
};

TEST_F(GatedControls, NothingGuardedHappensWithoutTheRightAnswer) {
  // Each effect is read from what the action leaves behind: a recorded link, a panel shown or a
  // flag. The rating row asks for both the market link and the saved preference, so half of the
  // effect does not count.
  const std::vector<GatedControl> controls = {
      {"Canvas/InfoButton", "Canvas/Info/Follow", nullptr, [this] { return opened("https://example.org/"); }},
      {"Canvas/PrivacyButton", "Canvas/Privacy/ReadOnline", nullptr,
       [this] { return opened("https://example.org/privacy"); }},
      {"Canvas/InfoButton", "Canvas/Info/RatePanel/Submit",
       [this] { ASSERT_TRUE(h().tap("Canvas/Info/RatePanel/Star4")); },
       [this] { return opened("market://") && h().pref("rated") == 1; }},
      {"Canvas/InfoButton", "Canvas/Info/RatePanel/Write", nullptr, [this] { return opened("mailto:"); }},
      {"Canvas/SettingsButton", "Canvas/Settings/Erase", nullptr,
       [this] { return find("Canvas/EraseCheck")->active_in_hierarchy(); }},
      {"Canvas/SettingsButton", "Canvas/Settings/Puzzles/Puzzle1", nullptr, [this] { return crossed_first(); }},
      {nullptr, "Canvas/CornerButton", nullptr, [this] { return find("Canvas/Corner")->active_in_hierarchy(); }},
  };
  for (const GatedControl& c : controls) {
    SCOPED_TRACE(c.control);
    open(kMenu);
    // The menu has just been opened anew, so the pointer kept from the earlier scene is replaced
    // before it is used.
    gate = component<Gate>("Canvas/Gate");
    ASSERT_NE(gate, nullptr);
    if (c.screen_button) {
      ASSERT_TRUE(h().tap(c.screen_button));
    }
    if (c.prepare) c.prepare();
    // A child's taps: the control, then anything on the keypad but the answer.
    ASSERT_TRUE(h().tap(c.control));
    EXPECT_TRUE(gate_shown());
    EXPECT_FALSE(c.happened());
    // One wrong answer and one empty one stay below the three that close the gate, so its Close
    // button is still there to tap.
    answer_wrong();
    answer("");
    ASSERT_TRUE(h().tap("Canvas/Gate/Close"));
    EXPECT_FALSE(c.happened());
    // Under the closed gate the control asks again, and the right answer does it.
    ASSERT_TRUE(h().tap(c.control));
    ASSERT_TRUE(gate_shown());
    answer_right();
    EXPECT_TRUE(c.happened());
    EXPECT_FALSE(gate_shown());
  }
}

// Whatever content adds later: no button may reach a guarded operation but through the gate.
TEST_F(GatedControls, NoButtonCallsAGuardedOperationDirectly) {
  // Each name is a binding's component, a dot and its operation, joined as in the loops below. An
  // operation renamed in the content must be renamed here too, or the check at the end reports it
  // as having no gated control.
  const std::set<std::string> guarded = {"MainManu.OpenUrlLink",         "MainManu.FollowUs",
                                         "MainManu.eraseGameProgress",   "MainManu.IsFirstPuzzleCross",
                                         "MainManu.IsSecondPuzzleCross", "MainManu.IsthirdPuzzleCross",
                                         "MainManu.IsFourthPuzzleCross", "RateScript.btnRate",
                                         "RateScript.SendEmail",         "GentleStopChoice.Choose"};
  // Panels that only a gated action shows (erasing's second look): a guarded
  // operation may sit on a button inside one.
  std::set<std::string> behind_gate;
  // Both sets hold targets of Panel.Show, the first those shown by a gated action, the second
  // those shown by a plain button. A panel found in both gives its buttons no cover.
  std::set<engine::Object*> gated_panels, panels_shown_freely;
  std::vector<engine::Button*> buttons;
  for (engine::Object* root : world().roots()) {
    // Screens such as the settings are still closed here, so inactive objects have to be searched
    // as well.
    for (engine::Button* b : root->get_components_in_children<engine::Button>(/*include_inactive=*/true)) {
      buttons.push_back(b);
      for (const engine::ClickBinding& binding : b->on_click)
        if (binding.component == "Panel" && binding.operation == "Show")
          panels_shown_freely.insert(binding.target.get());
    }
    for (GatedAction* a : root->get_components_in_children<GatedAction>(true)) {
      EXPECT_NE(a->gate.get(), nullptr) << a->object().path();
      for (const engine::ClickBinding& binding : a->then) {
        behind_gate.insert(binding.component + "." + binding.operation);
        if (binding.component == "Panel" && binding.operation == "Show") gated_panels.insert(binding.target.get());
      }
    }
  }
  // Climbs from the button's own object to the root. An ancestor counts only if a gated action
  // shows it, no button shows it directly and its own active flag is off now; a panel already
  // showing could be reached without any answer.
  auto inside_gated_panel = [&](engine::Object* o) {
    for (; o; o = o->parent())
      if (gated_panels.count(o) && !panels_shown_freely.count(o) && !o->active_self()) return true;
    return false;
  };
  // Runs once both panel sets are complete: a button found late may show a panel freely and so
  // change the verdict on one found early.
  for (engine::Button* b : buttons)
    for (const engine::ClickBinding& binding : b->on_click) {
      const std::string op = binding.component + "." + binding.operation;
      if (!guarded.count(op)) continue;
      EXPECT_TRUE(inside_gated_panel(&b->object())) << b->object().path() << " calls " << op << " without the gate";
      // Such a button calls its operation itself, so no GatedAction lists it. It is added here for
      // the check below to find it covered.
      behind_gate.insert(op);
    }
  for (const std::string& op : guarded) EXPECT_TRUE(behind_gate.count(op)) << op << " has no gated control";
  // Music and sound are for the child too: no gate in front of them.
  for (const char* free_op : {"MainManu.MusicOn", "MainManu.MusicOF", "MainManu.SoundOn", "MainManu.SoundOff"})
    EXPECT_FALSE(behind_gate.count(free_op)) << free_op;
}

// The preference is read after each tap as well as the gate, so a tap that did nothing would also
// fail.
TEST_F(GatedControls, MusicAndSoundNeedNoGate) {
  ASSERT_TRUE(h().tap("Canvas/SettingsButton"));
  ASSERT_TRUE(h().tap("Canvas/Settings/MusicOff"));
  EXPECT_FALSE(gate_shown());
  EXPECT_EQ(h().pref("bgSoundOff"), 1);
  ASSERT_TRUE(h().tap("Canvas/Settings/SoundOff"));
  EXPECT_FALSE(gate_shown());
  EXPECT_EQ(h().pref("SoundOff"), 1);
}

}  // namespace
}  // namespace game::testing
