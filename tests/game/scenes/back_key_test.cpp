// The back key on every screen of the cooked game does what the screen's own
// back or close button does, the topmost open panel first; in the main menu
// with nothing open it quits, and nothing happens while a scene loads.
#include "game/screens/back_key.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/input.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

struct BackCase {
  const char* name;
  int scene;
  std::vector<const char*> taps;  // what is opened before the key
  int leads_to;                   // the scene afterwards
  bool quits;
  std::vector<const char*> shown;  // still open afterwards
  std::vector<const char*> closed;
};

class BackKeyEverywhere : public CookedGame, public ::testing::WithParamInterface<BackCase> {
 protected:
  // Runs frames until a load has finished (or several seconds have gone by).
  void settle() {
    for (int i = 0; i < 600 && (scenes().pending() || i < 30); ++i) {
      h().frames(1);
      if (scenes().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_P(BackKeyEverywhere, LeadsWhereTheScreensOwnButtonLeads) {
  const BackCase& c = GetParam();
  open(kSelection);  // the game state, as the game has it by then
  GameState::instance.get()->selected_letter = 4;
  open(c.scene);
  h().frames(5);
  for (const char* tap : c.taps) ASSERT_TRUE(h().tap(tap)) << tap;
  h().key(std::string(engine::kKeyBack));
  settle();
  EXPECT_EQ(scenes().quit_requested(), c.quits);
  EXPECT_EQ(active(), c.leads_to);
  for (const char* path : c.shown) {
    engine::Object* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_TRUE(o->active_in_hierarchy()) << path;
  }
  for (const char* path : c.closed) {
    engine::Object* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_FALSE(o->active_in_hierarchy()) << path;
  }
}

const BackCase kCases[] = {
    {"MenuWithNothingOpenQuits", kMenu, {}, kMenu, true, {}, {}},
    {"MenuClosesSettings", kMenu, {"Canvas/SettingsButton"}, kMenu, false, {}, {"Canvas/Settings"}},
    {"MenuClosesInfo", kMenu, {"Canvas/InfoButton"}, kMenu, false, {}, {"Canvas/Info"}},
    {"MenuClosesPrivacy", kMenu, {"Canvas/PrivacyButton"}, kMenu, false, {}, {"Canvas/Privacy"}},
    {"MenuClosesTheGateOverSettings",
     kMenu,
     {"Canvas/SettingsButton", "Canvas/Settings/Erase"},
     kMenu,
     false,
     {"Canvas/Settings"},
     {"Canvas/Gate"}},
    {"MenuClosesTheGateOverInfo",
     kMenu,
     {"Canvas/InfoButton", "Canvas/Info/Follow"},
     kMenu,
     false,
     {"Canvas/Info"},
     {"Canvas/Gate"}},
    {"MenuDoesNothingWhileLoading", kMenu, {"Canvas/Play"}, kSelection, false, {}, {}},
    {"SelectionGoesToTheMenu", kSelection, {}, kMenu, false, {}, {}},
    {"SelectionClosesTheStickerBook",
     kSelection,
     {"Canvas/Stickers"},
     kSelection,
     false,
     {},
     {"Canvas/StickerBook/Book"}},
    {"SelectionDoesNothingWhileLoading", kSelection, {"Canvas/Back"}, kMenu, false, {}, {}},
    {"LetterPuzzlesGoToTheSelection", kLetterPuzzles, {}, kSelection, false, {}, {}},
    {"PicturePuzzlesGoToTheSelection", kPicturePuzzles, {}, kSelection, false, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyEverywhere, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BackCase>& test) { return std::string(test.param.name); });

// The erase check is opened past the gate; the key closes it and leaves the
// settings open, and a second press closes those.
class BackKeyPanels : public CookedGame {};

TEST_F(BackKeyPanels, TheEraseCheckGoesFirstThenTheSettings) {
  open(kMenu);
  ASSERT_TRUE(h().tap("Canvas/SettingsButton"));
  engine::Object* check = find("Canvas/EraseCheck");
  ASSERT_NE(check, nullptr);
  check->set_active(true);  // as the gate's right answer shows it
  h().key(std::string(engine::kKeyBack));
  EXPECT_FALSE(check->active_self());
  EXPECT_TRUE(find("Canvas/Settings")->active_self());
  h().key(std::string(engine::kKeyBack));
  EXPECT_FALSE(find("Canvas/Settings")->active_self());
  EXPECT_FALSE(scenes().quit_requested());
  h().key(std::string(engine::kKeyBack));
  EXPECT_TRUE(scenes().quit_requested());
}

TEST_F(BackKeyPanels, TheRewardCardGoesBeforeThePicturePuzzles) {
  open(kSelection);
  GameState::instance.get()->selected_letter = 4;
  open(kPicturePuzzles);
  engine::Object* card = find("Canvas/Reward/Card");
  ASSERT_NE(card, nullptr);
  card->set_active(true);  // as the last puzzle's close shows it
  h().key(std::string(engine::kKeyBack));
  h().frames(2);
  EXPECT_EQ(active(), kPicturePuzzles);
  EXPECT_FALSE(card->active_in_hierarchy());
}

}  // namespace
}  // namespace game::testing
