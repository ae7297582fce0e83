// The back key's handler on a small screen: it presses the first of its
// buttons that is on the screen and pressable, does nothing while a blocker
// is shown, and quits only where it is told to when no button is there.
#include "game/screens/back_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "tests/game/screens/screens_rig.h"

namespace game {
namespace {

using screens_testing::ScreensRig;

// A panel with a close button over a screen with a back button, and a
// blocker; each button counts its clicks.
struct BackRig : ScreensRig {
  explicit BackRig(bool quit_otherwise) {
    extra[1] = [this, quit_otherwise](engine::World& w) {
      auto* key = w.create_object("Keys")->add_component<BackKey>();
      key->quit_otherwise = quit_otherwise;
      for (const char* name : {"PanelClose", "Back"}) {
        auto* b = w.create_object(name)->add_component<engine::Button>();
        b->add_click_handler([this, n = std::string(name)] { clicked.push_back(n); });
        key->buttons.push_back(b);
      }
      key->buttons.insert(key->buttons.begin(), engine::Ref<engine::Button>());  // a button content left out
      engine::Object* blocker = w.create_object("Blocker");
      blocker->set_active(false);
      key->blockers.push_back(blocker);
    };
    boot();
    open(1);
  }
  engine::Object* find(const char* path) { return world().find_by_path(path); }
  void back() { h().key(engine::kKeyBack); }
  std::vector<std::string> clicked;
};

TEST(BackKey, PressesTheFirstButtonOnTheScreen) {
  struct Case {
    const char* name;
    bool panel_shown, panel_interactable, back_shown, blocked;
    std::vector<std::string> clicked;
  };
  const Case cases[] = {
      {"a panel is open: its close button", true, true, true, false, {"PanelClose"}},
      {"no panel: the screen's back button", false, true, true, false, {"Back"}},
      {"the panel's button not pressable: the back button", true, false, true, false, {"Back"}},
      {"loading: nothing", true, true, true, true, {}},
      {"no button shown: nothing", false, true, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackRig rig(false);
    rig.find("PanelClose")->set_active(c.panel_shown);
    rig.find("PanelClose")->get_component<engine::Button>()->set_interactable(c.panel_interactable);
    rig.find("Back")->set_active(c.back_shown);
    rig.find("Blocker")->set_active(c.blocked);
    rig.back();
    EXPECT_EQ(rig.clicked, c.clicked);
    EXPECT_FALSE(rig.engine().quit_requested());
  }
}

TEST(BackKey, QuitsWhereToldWhenNoButtonIsOnTheScreen) {
  BackRig rig(true);
  rig.h().key("left_control");
  rig.h().frames(3);
  EXPECT_FALSE(rig.engine().quit_requested());
  rig.back();  // the back button is shown: it is pressed instead
  EXPECT_EQ(rig.clicked, (std::vector<std::string>{"PanelClose"}));
  EXPECT_FALSE(rig.engine().quit_requested());
  rig.find("PanelClose")->set_active(false);
  rig.find("Back")->set_active(false);
  rig.back();
  EXPECT_TRUE(rig.engine().quit_requested());
}

TEST(BackKey, OneClickPerPressNotPerFrameHeld) {
  BackRig rig(false);
  rig.find("PanelClose")->set_active(false);
  rig.back();
  rig.h().frames(5);
  EXPECT_EQ(rig.clicked, (std::vector<std::string>{"Back"}));
}

}  // namespace
}  // namespace game
