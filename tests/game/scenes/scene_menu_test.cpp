// The cooked main menu: its buttons reach the operations they are meant
// for, the language button turns every face and label, the screens cover the
// menu until closed, and the switches show on their own buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/type_registry.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_channel.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/grown_ups/gated_action.h"
#include "game/screens/main_menu.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

// Opens the cooked main menu before each test, then reads results from the active state of
// objects, sprite ids, saved preferences and sound channels. SetUp keeps the MainMenu component of
// that first opening, so a test that opens the scene again should look things up by path, as the
// one for a saved Arabic choice does. The binding test walks the authored buttons as data without
// pressing them, while the tests of switches, screens and rating tap through the harness as a
// player would. Preferences are the state that carries over from one opening of the menu to the
// next.
class SceneMenu : public CookedGame {
 protected:
  void SetUp() override {
    // The base fixture has to be set up first, since open() and component() work on the game it
    // prepares.
    CookedGame::SetUp();
    open(kMenu);
    menu = component<MainMenu>("MainManu");
    ASSERT_NE(menu, nullptr);
  }
  // A path without an image gives a text that matches no expected sprite id, so the comparison
  // fails with a readable message instead of reading through a null pointer.
  std::string sprite_of(const std::string& path) {
    auto* image = component<engine::Image>(path);
    return image ? image->sprite.id() : "(no image)";
  }
  MainMenu* menu = nullptr;
};

// Follows each binding from its target object to a component with the named type, then to an
// operation of that type, so a misspelt name is caught without pressing the button. The pairs
// found are gathered as component and operation, for example MainManu.MusicOn, and checked against
// the lists at the end.
TEST_F(SceneMenu, EveryButtonIsBoundToAnOperationOfTheComponentItNames) {
  std::set<std::string> bound;
  int buttons = 0;
  for (engine::Object* root : world().roots()) {
    // Inactive objects are searched too, because the buttons of a closed screen must be bound as
    // well.
    for (engine::Button* b : root->get_components_in_children<engine::Button>(/*include_inactive=*/true)) {
      ++buttons;
      const std::string path = b->object().path();
      EXPECT_FALSE(b->on_click.empty()) << path << " does nothing";
      for (const engine::ClickBinding& binding : b->on_click) {
        engine::Object* target = binding.target.get();
        ASSERT_NE(target, nullptr) << path << " -> " << binding.target_path;
        const engine::TypeInfo* type = nullptr;
        // The match is on the registered type name, which can differ from the C++ one: the
        // MainMenu class is bound as MainManu. Components without type information are passed
        // over.
        for (engine::Component* c : target->components())
          if (c->type_info() && c->type_info()->name == binding.component) type = c->type_info();
        ASSERT_NE(type, nullptr) << path << ": " << binding.target_path << " has no " << binding.component;
        EXPECT_NE(type->operation(binding.operation), nullptr)
            << path << ": " << binding.component << " has no operation " << binding.operation;
        bound.insert(binding.component + "." + binding.operation);
      }
    }
    // Behind the grown-ups' gate a button reaches its operation through the gated action.
    for (GatedAction* gated : root->get_components_in_children<GatedAction>(/*include_inactive=*/true))
      for (const engine::ClickBinding& binding : gated->then) bound.insert(binding.component + "." + binding.operation);
  }
  // A lower limit rather than an exact count: adding a button does not break the test, but a
  // search that finds hardly any does.
  EXPECT_GE(buttons, 20);
  // These are compared as exact strings, so the odd spellings have to stay as the content writes
  // them. An operation counts whether a button reaches it directly or through a gated action.
  for (const char* op :
       {"GamePlayLoad", "LanguageSwtich", "MusicOF", "MusicOn", "SoundOff", "SoundOn", "SettingButton", "InfoButton",
        "PrivacyPolicyPanalOpen", "MainManuButton", "OpenUrlLink", "FollowUs", "eraseGameProgress",
        "IsFirstPuzzleCross", "IsSecondPuzzleCross", "IsthirdPuzzleCross", "IsFourthPuzzleCross"})
    EXPECT_TRUE(bound.count(std::string("MainManu.") + op)) << "no button for " << op;
  for (const char* op : {"btnStarClicked", "btnRate", "SendEmail", "btnNotNow"})
    EXPECT_TRUE(bound.count(std::string("RateScript.") + op)) << "no button for " << op;
}

TEST_F(SceneMenu, LanguageButtonTurnsEveryFaceAndLabelBothWays) {
  // The loop below would pass on an empty list, so a minimum number of pairs is demanded first.
  ASSERT_GE(menu->language_objects.size(), 15u);
  // Checks that exactly one object of each pair is active and that the language button's own
  // sprite agrees. A failed ASSERT in here leaves only the lambda, so the test still goes on to
  // the next press.
  auto expect_language = [&](bool arabic, const char* when) {
    for (const LanguageObjects& pair : menu->language_objects) {
      engine::Object* en = pair.english.get();
      engine::Object* ar = pair.arabic.get();
      ASSERT_TRUE(en && ar) << when;
      EXPECT_EQ(en->active_self(), !arabic) << en->path() << " " << when;
      EXPECT_EQ(ar->active_self(), arabic) << ar->path() << " " << when;
      // Arabic in the Naskh face, English in the Latin one.
      EXPECT_EQ(en->get_component<engine::Text>()->font, "sans") << en->path();
      EXPECT_EQ(ar->get_component<engine::Text>()->font, "naskh") << ar->path();
    }
    EXPECT_EQ(sprite_of("Canvas/Language"), arabic ? "art/ui/language_ar" : "art/ui/language_en") << when;
  };
  expect_language(false, "on a fresh install");
  ASSERT_TRUE(h().tap("Canvas/Language"));
  // The choice is saved by the press itself, with no need to leave the menu.
  EXPECT_EQ(h().pref("Language"), MainMenu::kArabic);
  expect_language(true, "after one press");
  ASSERT_TRUE(h().tap("Canvas/Language"));
  EXPECT_EQ(h().pref("Language"), MainMenu::kEnglish);
  expect_language(false, "after two presses");
}

TEST_F(SceneMenu, ArabicChosenBeforeComesBackWhenTheMenuOpens) {
  // SetUp has already opened the menu with no language chosen, so the preference is written now
  // and the scene opened afresh; the opening has to apply it.
  eng().prefs().set_int("Language", MainMenu::kArabic);
  open(kMenu);
  EXPECT_TRUE(find("Canvas/Title/Ar")->active_self());
  EXPECT_FALSE(find("Canvas/Title/En")->active_self());
  EXPECT_EQ(sprite_of("Canvas/Language"), "art/ui/language_ar");
}

// A screen's dimmed layer takes every press: the play button under it cannot be reached.
TEST_F(SceneMenu, EachScreenCoversTheMenuUntilItsCloseButton) {
  struct Case {
    const char* opener;
    const char* screen;
  };
  for (const Case& c : {Case{"Canvas/SettingsButton", "Canvas/Settings"}, Case{"Canvas/InfoButton", "Canvas/Info"},
                        Case{"Canvas/PrivacyButton", "Canvas/Privacy"}}) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(h().tap(c.opener));
    ASSERT_TRUE(find(c.screen)->active_self());
    // The point itself is pressed instead of tapping by path, so the press lands on whatever lies
    // on top at the centre of the play button.
    const engine::Vec2 play = engine::Harness::centre_of(*find("Canvas/Play"));
    h().press(play);
    h().release();
    EXPECT_FALSE(find("Canvas/Loader/Panel")->active_self()) << "the play button answered through the screen";
    ASSERT_TRUE(h().tap(std::string(c.screen) + "/Close"));
    EXPECT_FALSE(find(c.screen)->active_self());
  }
  // With the three screens closed the same button works, so the presses above failed because of
  // the cover and not because the button was dead.
  ASSERT_TRUE(h().tap("Canvas/Play"));
  EXPECT_TRUE(find("Canvas/Loader/Panel")->active_self());
}

TEST_F(SceneMenu, SwitchesShowOnTheirOwnButtonsAndReachTheirOwnChannels) {
  ASSERT_TRUE(h().tap("Canvas/SettingsButton"));
  // Authored for a fresh install: both on.
  EXPECT_EQ(sprite_of("Canvas/Settings/MusicOn"), "art/ui/music_on");
  // Each switch is a pair of buttons. The one for the state in force has the plain sprite and the
  // other the _dark one, so a press has to change both.
  EXPECT_EQ(sprite_of("Canvas/Settings/MusicOff"), "art/ui/music_off_dark");

  ASSERT_TRUE(h().tap("Canvas/Settings/MusicOff"));
  // Music is saved under bgSoundOff and the other sounds under SoundOff; both hold kSwitchedOff
  // when off.
  EXPECT_EQ(h().pref("bgSoundOff"), MainMenu::kSwitchedOff);
  EXPECT_EQ(sprite_of("Canvas/Settings/MusicOn"), "art/ui/music_on_dark");
  EXPECT_EQ(sprite_of("Canvas/Settings/MusicOff"), "art/ui/music_off");

  ASSERT_TRUE(h().tap("Canvas/Settings/SoundOff"));
  EXPECT_EQ(h().pref("SoundOff"), MainMenu::kSwitchedOff);
  EXPECT_EQ(sprite_of("Canvas/Settings/SoundOn"), "art/ui/sound_on_dark");
  EXPECT_EQ(sprite_of("Canvas/Settings/SoundOff"), "art/ui/sound_off");

  SoundManager* sm = SoundManager::instance.get();
  ASSERT_NE(sm, nullptr);
  // Music covers the two loops, sound the manager's own channel and the voices. With both off,
  // this cannot tell which switch reached which channel; turning only the music back on below
  // separates them.
  EXPECT_TRUE(sm->bubble_background_loopable.get()->mute());
  EXPECT_TRUE(sm->sea_background_loopable.get()->mute());
  EXPECT_TRUE(sm->own_channel()->mute());
  EXPECT_TRUE(sm->letter_name_source.get()->mute());

  ASSERT_TRUE(h().tap("Canvas/Settings/MusicOn"));
  EXPECT_FALSE(sm->bubble_background_loopable.get()->mute());
  EXPECT_TRUE(sm->letter_name_source.get()->mute()) << "the music switch reached a voice channel";
}

TEST_F(SceneMenu, ChoosingAStarMakesTheSubmitButtonUsable) {
  ASSERT_TRUE(h().tap("Canvas/InfoButton"));
  auto* submit = component<engine::Button>("Canvas/Info/RatePanel/Submit");
  ASSERT_NE(submit, nullptr);
  EXPECT_FALSE(submit->interactable);
  ASSERT_TRUE(h().tap("Canvas/Info/RatePanel/Star4"));
  EXPECT_TRUE(submit->interactable);
}

TEST_F(SceneMenu, NotNowPutsTheRatingAwayWithAClickAndLeavesTheScreenOpen) {
  ASSERT_TRUE(h().tap("Canvas/InfoButton"));
  // Kept as a pointer so that the same object can be checked again once it has been hidden.
  engine::Object* panel = find("Canvas/Info/RatePanel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->active_self());
  // Its label says so in both languages.
  EXPECT_EQ(component<engine::Text>("Canvas/Info/RatePanel/NotNowLabel/En")->text, "Not now");
  EXPECT_FALSE(component<engine::Text>("Canvas/Info/RatePanel/NotNowLabel/Ar")->text.empty());
  ASSERT_TRUE(h().tap("Canvas/Info/RatePanel/NotNow"));
  EXPECT_FALSE(panel->active_self());
  EXPECT_TRUE(find("Canvas/Info")->active_self());
  // The click is recognised by the clip left on the manager's own channel.
  EXPECT_EQ(SoundManager::instance.get()->own_channel()->clip_ref().id(), "sfx/click");
  // Putting the panel away is not saved as a rating.
  EXPECT_EQ(h().pref("rated"), 0);
}

TEST_F(SceneMenu, CrabsPlayAtRandomSpeedsWithinTheMenusRange) {
  // Asserted so that the range checks cannot pass on an empty list.
  ASSERT_EQ(menu->anim_played_speed.size(), 3u);
  std::set<float> speeds;
  for (const auto& ref : menu->anim_played_speed) {
    engine::AnimationStateMachine* m = ref.get();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->speed(), MainMenu::kMinAnimSpeed);
    EXPECT_LE(m->speed(), MainMenu::kMaxAnimSpeed);
    speeds.insert(m->speed());
  }
  // The set drops equal values. Two different speeds among the three crabs are enough, since
  // random ones may coincide.
  EXPECT_GT(speeds.size(), 1u) << "every crab got the same speed";
}

}  // namespace
}  // namespace game::testing
