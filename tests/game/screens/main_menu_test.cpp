// The main menu on a headless engine: what it applies when it starts, the
// language and the two switches, crossing puzzles out and in, the screens,
// the links, erasing progress and the back key.
#include "game/screens/main_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/animation_state_machine.h"
#include "engine/platform/random.h"
#include "engine/scene/content_loader.h"
#include "game/state/progress.h"
#include "tests/game/screens/screens_rig.h"

namespace game {
namespace {

using screens_testing::ScreensRig;
using Sprite = engine::AssetRef<engine::Sprite>;

// Shorter than the Arabic clip on purpose: a sequence timed by the wrong clip would change over at
// 2.0 seconds instead of 1.5 and fail the voice test.
constexpr double kEnglishVoice = 1.5;
constexpr double kArabicVoice = 2.0;

// Gives the image a recognisable authored sprite id, which is how the display helpers later tell a
// picture the menu never touched from one it set.
engine::Image* image(engine::World& w, engine::Object* parent, const char* name, const char* sprite) {
  auto* i = w.create_object(name, parent)->add_component<engine::Image>();
  i->sprite = Sprite(sprite);
  return i;
}

engine::Object* object(engine::World& w, engine::Object* parent, const char* name, bool active) {
  engine::Object* o = w.create_object(name, parent);
  o->set_active(active);
  return o;
}

// The menu as the scene lays it out: the switches' images start with their
// authored sprites, both language objects shown, screens and crosses hidden.
void build_menu(engine::World& w) {
  // The pictures and screens hang under this canvas while the MainMenu component sits on the
  // separate "Menu" object. MenuRig's helpers rely on both paths.
  engine::Object* canvas = w.create_object("MenuCanvas");
  auto* m = w.create_object("Menu")->add_component<MainMenu>();
  m->sprite_on_bg = Sprite("spr/music_on");
  m->sprite_on_bg_dark = Sprite("spr/music_on_dark");
  m->sprite_off_bg = Sprite("spr/music_off");
  m->sprite_off_bg_dark = Sprite("spr/music_off_dark");
  m->sound_button_bg_on = image(w, canvas, "MusicOn", "authored/music_on");
  m->sound_button_bg_off = image(w, canvas, "MusicOff", "authored/music_off");
  m->sprite_on = Sprite("spr/sound_on");
  m->sprite_on_dark = Sprite("spr/sound_on_dark");
  m->sprite_off = Sprite("spr/sound_off");
  m->sprite_off_dark = Sprite("spr/sound_off_dark");
  m->sound_button_on = image(w, canvas, "SoundOn", "authored/sound_on");
  m->sound_button_off = image(w, canvas, "SoundOff", "authored/sound_off");
  m->info_screen = object(w, canvas, "Info", false);
  m->setting_screen = object(w, canvas, "Settings", false);
  m->privacy_policy_panel = object(w, canvas, "Privacy", false);
  m->play_english = engine::AssetRef<engine::AudioClip>("voice/menu_en");
  m->play_arabic = engine::AssetRef<engine::AudioClip>("voice/menu_ar");
  // The order of this list matters: the speed test expects one random draw per entry, starting
  // with Crab1.
  for (const char* name : {"Crab1", "Crab2", "Crab3"})
    m->anim_played_speed.push_back(w.create_object(name, canvas)->add_component<engine::AnimationStateMachine>());
  // Entry 0 is the mark of puzzle 1 and entry 3 that of puzzle 4, matching the flags in the game
  // state.
  for (const char* name : {"Cross1", "Cross2", "Cross3", "Cross4"})
    m->cross_obj.push_back(object(w, canvas, name, false));
  // In these records the English sprite comes before the Arabic one, and the object pairs below
  // keep the same order. Swapping two entries would still compile.
  m->language_images.push_back(
      {image(w, canvas, "Title", "authored/title"), Sprite("spr/title_en"), Sprite("spr/title_ar")});
  m->language_images.push_back(
      {image(w, canvas, "PlayLabel", "authored/play"), Sprite("spr/play_en"), Sprite("spr/play_ar")});
  m->language_objects.push_back({object(w, canvas, "HelpEn", true), object(w, canvas, "HelpAr", true)});
  m->language_objects.push_back({object(w, canvas, "NameEn", true), object(w, canvas, "NameAr", true)});
}

// A booted game with the menu as scene 1.
struct MenuRig : ScreensRig {
  // Saved values are written after boot() and before any open(1), so they are in place when the
  // menu starts. The clips are added first for the same reason.
  explicit MenuRig(const std::map<std::string, int>& saved = {}) {
    game::testing::add_clip("voice/menu_en", kEnglishVoice);
    game::testing::add_clip("voice/menu_ar", kArabicVoice);
    extra[1] = build_menu;
    boot();
    for (const auto& [key, value] : saved) prefs().set_int(key, value);
  }
  MainMenu* menu() { return component<MainMenu>("Menu"); }
  GameState& game() { return *GameState::instance.get(); }
  SoundManager& sounds() { return *SoundManager::instance.get(); }
  std::string sprite(const char* name) {
    auto* i = component<engine::Image>(std::string("MenuCanvas/") + name);
    return i ? i->sprite.id() : "<none>";
  }
  // Reads the object's own switch, not that of its parents. The object has to exist, because the
  // lookup result is used unchecked.
  bool shown(const char* name) { return world().find_by_path(std::string("MenuCanvas/") + name)->active_self(); }
  bool loops_muted() {
    return component<engine::AudioChannel>("SoundManager/BubbleLoop")->mute() &&
           component<engine::AudioChannel>("SoundManager/SeaLoop")->mute();
  }
  // Not the opposite of loops_muted(): with one loop muted and the other not, both helpers return
  // false, so a half-applied switch fails either check.
  bool loops_unmuted() {
    return !component<engine::AudioChannel>("SoundManager/BubbleLoop")->mute() &&
           !component<engine::AudioChannel>("SoundManager/SeaLoop")->mute();
  }
};

// What a switch looks like after an operation; name_of() turns it into the strings the display
// helpers return.
enum class Shows { Untouched, Off, On };

// Recognises a state only when both pictures agree. On means the plain "on" sprite beside the dark
// "off" sprite, and off is the reverse. A half-changed pair falls through to a "mixed" text
// carrying both ids, so the failure shows what was there.
std::string music_display(MenuRig& rig) {
  if (rig.sprite("MusicOn") == "authored/music_on" && rig.sprite("MusicOff") == "authored/music_off")
    return "untouched";
  if (rig.sprite("MusicOn") == "spr/music_on_dark" && rig.sprite("MusicOff") == "spr/music_off") return "off";
  if (rig.sprite("MusicOn") == "spr/music_on" && rig.sprite("MusicOff") == "spr/music_off_dark") return "on";
  return "mixed: " + rig.sprite("MusicOn") + " / " + rig.sprite("MusicOff");
}

std::string sound_display(MenuRig& rig) {
  if (rig.sprite("SoundOn") == "authored/sound_on" && rig.sprite("SoundOff") == "authored/sound_off")
    return "untouched";
  if (rig.sprite("SoundOn") == "spr/sound_on_dark" && rig.sprite("SoundOff") == "spr/sound_off") return "off";
  if (rig.sprite("SoundOn") == "spr/sound_on" && rig.sprite("SoundOff") == "spr/sound_off_dark") return "on";
  return "mixed: " + rig.sprite("SoundOn") + " / " + rig.sprite("SoundOff");
}

// Needs two pictures and two object pairs to agree before it names a language, so an
// implementation that handled just the first entry of either list would be reported as "mixed".
// Both languages visible with authored sprites counts as untouched.
std::string language_display(MenuRig& rig) {
  const std::string title = rig.sprite("Title"), play = rig.sprite("PlayLabel");
  const bool en = rig.shown("HelpEn") && rig.shown("NameEn"), ar = rig.shown("HelpAr") && rig.shown("NameAr");
  const bool no_en = !rig.shown("HelpEn") && !rig.shown("NameEn"), no_ar = !rig.shown("HelpAr") && !rig.shown("NameAr");
  if (title == "authored/title" && play == "authored/play" && en && ar) return "untouched";
  if (title == "spr/title_en" && play == "spr/play_en" && en && no_ar) return "english";
  if (title == "spr/title_ar" && play == "spr/play_ar" && ar && no_en) return "arabic";
  return "mixed: " + title + " / " + play;
}

// The strings must match those returned by music_display() and sound_display(), since the tests
// compare them directly.
const char* name_of(Shows s) { return s == Shows::Off ? "off" : s == Shows::On ? "on" : "untouched"; }

TEST(MainMenuStart, AppliesTheSavedMusicSwitch) {
  struct Case {
    int saved;
    Shows shows;
  };
  // Saved 1 means off and 2 means on. 0, the value of a switch never pressed, and numbers outside
  // the set change nothing.
  const Case cases[] = {
      {0, Shows::Untouched}, {1, Shows::Off}, {2, Shows::On}, {3, Shows::Untouched}, {-1, Shows::Untouched}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    MenuRig rig({{"bgSoundOff", c.saved}});
    // Half muted, so both switching and leaving alone can be told apart.
    rig.component<engine::AudioChannel>("SoundManager/SeaLoop")->set_mute(true);
    rig.open(1);
    EXPECT_EQ(music_display(rig), name_of(c.shows));
    const bool sea = rig.component<engine::AudioChannel>("SoundManager/SeaLoop")->mute();
    const bool bubble = rig.component<engine::AudioChannel>("SoundManager/BubbleLoop")->mute();
    // Off mutes both loops, on unmutes both, anything else leaves the half-muted pair.
    const bool want_sea = c.shows != Shows::On, want_bubble = c.shows == Shows::Off;
    EXPECT_EQ(sea, want_sea);
    EXPECT_EQ(bubble, want_bubble);
    EXPECT_EQ(rig.prefs().get_int("bgSoundOff"), c.saved);  // starting writes nothing
  }
}

TEST(MainMenuStart, AppliesTheSavedSoundSwitch) {
  struct Case {
    int saved;
    Shows shows;
  };
  const Case cases[] = {{0, Shows::Untouched}, {1, Shows::Off}, {2, Shows::On}, {5, Shows::Untouched}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    MenuRig rig({{"SoundOff", c.saved}});
    rig.open(1);
    EXPECT_EQ(sound_display(rig), name_of(c.shows));
    // The switch has two effects that must move together: the manager's is_sound flag and the mute
    // of its own channel. Only a saved 1 turns sound off; unknown values such as 5 leave it on.
    EXPECT_EQ(rig.sounds().is_sound, c.shows != Shows::Off);
    EXPECT_EQ(rig.component<engine::AudioChannel>("SoundManager")->mute(), c.shows == Shows::Off);
    EXPECT_EQ(rig.prefs().get_int("SoundOff"), c.saved);
  }
}

TEST(MainMenuStart, AppliesTheSavedLanguage) {
  struct Case {
    int saved;
    const char* shows;
  };
  // English has two saved values, 0 before any press and 2 after switching back from Arabic.
  // Values outside 0 to 2 leave the authored mixture of both languages.
  const Case cases[] = {{0, "english"}, {1, "arabic"}, {2, "english"}, {3, "untouched"}, {-2, "untouched"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    MenuRig rig({{"Language", c.saved}});
    rig.open(1);
    EXPECT_EQ(language_display(rig), c.shows);
    EXPECT_EQ(rig.prefs().get_int("Language"), c.saved);
  }
}

TEST(MainMenuStart, FreshInstallShowsEnglishNoSwitchNoCrossAndWritesNothing) {
  MenuRig rig;
  // Taken after boot() so that anything booting saves is already included, and the comparison is
  // about the menu's start alone. Comparing whole snapshots also catches a key written with its
  // default value.
  const auto before = rig.prefs().snapshot();
  rig.open(1);
  EXPECT_EQ(language_display(rig), "english");
  EXPECT_EQ(music_display(rig), "untouched");
  EXPECT_EQ(sound_display(rig), "untouched");
  for (const char* cross : {"Cross1", "Cross2", "Cross3", "Cross4"}) EXPECT_FALSE(rig.shown(cross)) << cross;
  EXPECT_EQ(rig.prefs().snapshot(), before);
}

TEST(MainMenuStart, GivesEachCharacterItsOwnRandomSpeed) {
  for (std::uint64_t seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(seed);
    MenuRig rig;
    // Seeded after the rig has booted and right before the menu opens, so draws made while booting
    // cannot shift the sequence.
    engine::random().seed(seed);
    rig.open(1);
    std::vector<float> speeds;
    for (const char* crab : {"Crab1", "Crab2", "Crab3"})
      speeds.push_back(rig.component<engine::AnimationStateMachine>(std::string("MenuCanvas/") + crab)->speed());
    // A second generator with the same seed replays the expected draws. Any extra draw by the menu
    // ahead of or between the characters would break the match.
    engine::Random same(seed);
    for (float s : speeds) {
      EXPECT_GE(s, MainMenu::kMinAnimSpeed);
      EXPECT_LE(s, MainMenu::kMaxAnimSpeed);
      EXPECT_FLOAT_EQ(s, same.range_float(0.25f, 1.0f));  // one draw per character, in order
    }
  }
}

TEST(MainMenuStart, SpeaksEnglishThenArabicWhateverTheLanguage) {
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    MenuRig rig({{"Language", language}});
    rig.open(1);
    EXPECT_EQ(rig.clip_on("SoundManager/LatterName"), "voice/menu_en");
    // Checks 1.4 seconds in and again at 1.6, either side of the English clip's 1.5.
    rig.h().seconds(static_cast<float>(kEnglishVoice) - 0.1f);
    EXPECT_EQ(rig.clip_on("SoundManager/LatterName"), "voice/menu_en");
    rig.h().seconds(0.2f);
    EXPECT_EQ(rig.clip_on("SoundManager/LatterName"), "voice/menu_ar");
    EXPECT_EQ(rig.starts("SoundManager/LatterName"), 2);
    rig.h().seconds(5.0f);
    // Five more seconds outlast the Arabic clip, so an unchanged count of two shows that the
    // sequence neither repeats nor loops.
    EXPECT_EQ(rig.starts("SoundManager/LatterName"), 2);
  }
}

// The press reads the saved number, not what is on display: 0 and 2 go to 1, 1 goes to 2, and
// other values stay as they are with no change to the display. The click sounds in every case.
TEST(MainMenuLanguage, ButtonSwitchesByTheSavedValue) {
  struct Case {
    int before;
    int after;
    const char* shows;
  };
  const Case cases[] = {
      {0, 1, "arabic"}, {1, 2, "english"}, {2, 1, "arabic"}, {3, 3, "untouched"}, {-1, -1, "untouched"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    MenuRig rig;
    rig.open(1);
    // Set after the start, so the start's own display is not in the way.
    rig.prefs().set_int("Language", c.before);
    // Brings objects and pictures back to their authored look, so that "untouched" afterwards
    // really means the press did nothing.
    for (const char* n : {"HelpEn", "HelpAr", "NameEn", "NameAr"})
      rig.world().find_by_path(std::string("MenuCanvas/") + n)->set_active(true);
    rig.component<engine::Image>("MenuCanvas/Title")->sprite = Sprite("authored/title");
    rig.component<engine::Image>("MenuCanvas/PlayLabel")->sprite = Sprite("authored/play");
    const int clicks = rig.clicks();
    rig.menu()->language_switch();
    EXPECT_EQ(rig.clicks(), clicks + 1);
    EXPECT_EQ(rig.prefs().get_int("Language"), c.after);
    EXPECT_EQ(language_display(rig), c.shows);
  }
}

// The saved value never returns to 0: after the first press it alternates between 1 and 2.
TEST(MainMenuLanguage, ThreePressesFromAFreshInstall) {
  MenuRig rig;
  rig.open(1);
  const struct {
    int saved;
    const char* shows;
  } presses[] = {{1, "arabic"}, {2, "english"}, {1, "arabic"}};
  for (const auto& p : presses) {
    rig.menu()->language_switch();
    EXPECT_EQ(rig.prefs().get_int("Language"), p.saved);
    EXPECT_EQ(language_display(rig), p.shows);
  }
}

// Off works from 0 or 2 and saves 1; on works only from 1 and saves 2. Pressing on with 0 saved is
// therefore ignored, although the sound is audible then. The refused rows make sure that nothing
// but the click happens.
TEST(MainMenuSwitches, EachButtonActsOnlyFromTheStatesItSwitchesFrom) {
  enum Op { music_off, music_on, sound_off, sound_on };
  struct Case {
    Op op;
    int before;
    std::optional<int> written;  // nothing: the operation only clicks
  };
  const Case cases[] = {
      {music_off, 0, 1}, {music_off, 2, 1}, {music_off, 1, {}}, {music_off, 4, {}},
      {music_on, 1, 2},  {music_on, 0, {}}, {music_on, 2, {}},  {music_on, 9, {}},
      {sound_off, 0, 1}, {sound_off, 2, 1}, {sound_off, 1, {}}, {sound_off, 3, {}},
      {sound_on, 1, 2},  {sound_on, 0, {}}, {sound_on, 2, {}},  {sound_on, -1, {}},
  };
  for (const Case& c : cases) {
    const bool music = c.op == music_off || c.op == music_on;
    const char* key = music ? "bgSoundOff" : "SoundOff";
    SCOPED_TRACE(std::string(key) + " op " + std::to_string(c.op) + " from " + std::to_string(c.before));
    MenuRig rig;
    rig.open(1);
    // Written after the menu has started, so the pictures still have their authored sprites and
    // the operation alone is measured.
    rig.prefs().set_int(key, c.before);
    // A mixed state, so that any change the operation makes shows.
    rig.component<engine::AudioChannel>("SoundManager/SeaLoop")->set_mute(true);
    rig.component<engine::AudioChannel>("SoundManager/BubbleLoop")->set_mute(false);
    rig.sounds().is_sound = c.op != sound_on;  // the opposite of what the sound buttons would set
    const bool sound_before = rig.sounds().is_sound;
    const int clicks = rig.clicks();
    switch (c.op) {
      case music_off:
        rig.menu()->music_off();
        break;
      case music_on:
        rig.menu()->music_on();
        break;
      case sound_off:
        rig.menu()->sound_off();
        break;
      case sound_on:
        rig.menu()->sound_on();
        break;
    }
    EXPECT_EQ(rig.clicks(), clicks + 1);
    EXPECT_EQ(rig.clip_on("SoundManager"), "sfx/click");
    // A refused press must leave the number it found, so value_or() falls back to the value before
    // the press.
    EXPECT_EQ(rig.prefs().get_int(key), c.written.value_or(c.before));
    const std::string display = music ? music_display(rig) : sound_display(rig);
    // For a refused press the pictures, the sound flag and the half-muted loops must all be as
    // they were set above; the checks for accepted presses are then skipped.
    if (!c.written) {
      EXPECT_EQ(display, "untouched");
      EXPECT_EQ(rig.sounds().is_sound, sound_before);
      EXPECT_TRUE(rig.component<engine::AudioChannel>("SoundManager/SeaLoop")->mute());
      EXPECT_FALSE(rig.component<engine::AudioChannel>("SoundManager/BubbleLoop")->mute());
      continue;
    }
    switch (c.op) {
      case music_off:
        EXPECT_EQ(display, "off");
        EXPECT_TRUE(rig.loops_muted());
        break;
      case music_on:
        EXPECT_EQ(display, "on");
        EXPECT_TRUE(rig.loops_unmuted());
        break;
      case sound_off:
        EXPECT_EQ(display, "off");
        EXPECT_FALSE(rig.sounds().is_sound);
        break;
      case sound_on:
        EXPECT_EQ(display, "on");
        EXPECT_TRUE(rig.sounds().is_sound);
        break;
    }
  }
}

// Turns both switches off and then only the music back on. The sound picture, flag and saved value
// have to stay off, which would fail if the two switches shared a key or a channel. The last lines
// expect 1 for sound and 2 for music.
TEST(MainMenuSwitches, SoundButtonsLeaveTheMusicAloneAndTheOtherWayRound) {
  MenuRig rig;
  rig.open(1);
  rig.menu()->music_off();
  rig.menu()->sound_off();
  EXPECT_TRUE(rig.loops_muted());
  EXPECT_EQ(music_display(rig), "off");
  rig.menu()->music_on();
  EXPECT_TRUE(rig.loops_unmuted());
  EXPECT_EQ(sound_display(rig), "off");
  EXPECT_FALSE(rig.sounds().is_sound);
  EXPECT_EQ(rig.prefs().get_int("SoundOff"), 1);
  EXPECT_EQ(rig.prefs().get_int("bgSoundOff"), 2);
}

TEST(MainMenuCrosses, AtMostThreeAndCrossingBackInFreesAPlace) {
  MenuRig rig;
  rig.open(1);
  MainMenu* menu = rig.menu();
  // Writes the count and four signs, so "2:X-X-" means two crossed out, puzzles 1 and 3. A flag
  // without its mark gives "x?" and a mark without its flag "?", neither of which occurs in the
  // expected strings, so a disagreement fails the comparison.
  auto state = [&] {
    const GameState& g = rig.game();
    std::string s = std::to_string(g.cross_count) + ":";
    const bool flags[] = {g.is_first_puzzle_cross, g.is_second_puzzle_cross, g.is_third_puzzle_cross,
                          g.is_fourth_puzzle_cross};
    const char* marks[] = {"Cross1", "Cross2", "Cross3", "Cross4"};
    for (int k = 0; k < 4; ++k) {
      // Each flag and its mark must agree.
      s += flags[k] ? (rig.shown(marks[k]) ? "X" : "x?") : (rig.shown(marks[k]) ? "?" : "-");
    }
    return s;
  };
  // Member function pointers let one table run the four separate toggle methods in sequence; each
  // row depends on the state the previous one left.
  struct Press {
    void (MainMenu::*op)();
    const char* after;
  };
  // With 1, 2 and 3 crossed out the fourth is refused twice. Taking 2 back lowers the count to 2,
  // so the fourth is then accepted and 2 in turn is refused. The end returns to zero, which shows
  // that refused presses never moved the count.
  const Press presses[] = {
      {&MainMenu::toggle_first_puzzle_cross, "1:X---"},  {&MainMenu::toggle_second_puzzle_cross, "2:XX--"},
      {&MainMenu::toggle_third_puzzle_cross, "3:XXX-"},  {&MainMenu::toggle_fourth_puzzle_cross, "3:XXX-"},  // refused
      {&MainMenu::toggle_fourth_puzzle_cross, "3:XXX-"}, {&MainMenu::toggle_second_puzzle_cross, "2:X-X-"},
      {&MainMenu::toggle_fourth_puzzle_cross, "3:X-XX"}, {&MainMenu::toggle_second_puzzle_cross, "3:X-XX"},  // refused
      {&MainMenu::toggle_first_puzzle_cross, "2:--XX"},  {&MainMenu::toggle_third_puzzle_cross, "1:---X"},
      {&MainMenu::toggle_fourth_puzzle_cross, "0:----"},
  };
  int expected_clicks = rig.clicks();
  for (const Press& p : presses) {
    (menu->*p.op)();
    EXPECT_EQ(state(), p.after);
    // The expected number rises for refused presses too, because the click comes with every press
    // and not with a change.
    EXPECT_EQ(rig.clicks(), ++expected_clicks);
  }
}

TEST(MainMenuCrosses, KeptInTheGameStateAcrossScenesAndShownWhenTheMenuStartsAgain) {
  MenuRig rig;
  rig.open(1);
  rig.menu()->toggle_second_puzzle_cross();
  rig.menu()->toggle_fourth_puzzle_cross();
  // Leaving for scene 2 discards the menu, and returning builds one whose marks start hidden. The
  // marks shown afterwards can thus come only from the flags in the game state, and the count must
  // stay at 2 instead of being added up again.
  rig.open(2);
  rig.open(1);
  EXPECT_EQ(rig.game().cross_count, 2);
  EXPECT_FALSE(rig.shown("Cross1"));
  EXPECT_TRUE(rig.shown("Cross2"));
  EXPECT_FALSE(rig.shown("Cross3"));
  EXPECT_TRUE(rig.shown("Cross4"));
  // And they can be taken back in the new menu.
  rig.menu()->toggle_fourth_puzzle_cross();
  // Taking a mark back works on the count the earlier menu left: 2 becomes 1.
  EXPECT_EQ(rig.game().cross_count, 1);
  EXPECT_FALSE(rig.game().is_fourth_puzzle_cross);
}

// If the count or flag changed without a mark to show it, the player would lose one of the three
// places with nothing visible to undo. The presses for 3 and 4 must therefore leave both alone.
TEST(MainMenuCrosses, APuzzleWithoutItsMarkCannotBeCrossedOut) {
  MenuRig rig;
  // The rig has already booted here, so the replacement takes effect because the hook for scene 1
  // is run when open(1) builds the scene.
  rig.extra[1] = [](engine::World& w) {
    build_menu(w);
    w.find_by_path("Menu")->get_component<MainMenu>()->cross_obj.resize(2);  // marks of puzzles 3 and 4 missing
  };
  rig.open(1);
  rig.menu()->toggle_third_puzzle_cross();
  rig.menu()->toggle_fourth_puzzle_cross();
  EXPECT_EQ(rig.game().cross_count, 0);
  EXPECT_FALSE(rig.game().is_third_puzzle_cross || rig.game().is_fourth_puzzle_cross);
  rig.menu()->toggle_first_puzzle_cross();
  EXPECT_EQ(rig.game().cross_count, 1);
  EXPECT_TRUE(rig.shown("Cross1"));
}

TEST(MainMenuErase, WritesZeroUnderEveryProgressKeyAndNothingElse) {
  // A key is the prefix, then the puzzle digit, then the ordinal: 17 is puzzle 1 with ordinal 7,
  // and 428 is puzzle 4 with ordinal 28. 3100 reads as puzzle 3 with ordinal 100, beyond the range
  // that is erased.
  MenuRig rig({{"AlphabetProgress17", 1},
               {"AlphabetProgress27", 2},
               {"AlphabetProgress428", 4},
               {"AlphabetProgress3100", 3},
               {"Language", 1},
               {"bgSoundOff", 1},
               {"SoundOff", 2},
               {"rated", 1}});
  rig.open(1);
  rig.menu()->toggle_first_puzzle_cross();
  rig.menu()->toggle_third_puzzle_cross();
  const int clicks = rig.clicks();
  rig.menu()->erase_game_progress();
  EXPECT_EQ(rig.clicks(), clicks + 1);

  const auto after = rig.prefs().snapshot();
  int progress_keys = 0;
  // Ordinals 0 to 29 for four puzzles make 30 times 4, or 120 keys. Each has to be present with a
  // zero, including those never saved before, so removing keys would not satisfy the test.
  for (int ordinal = 0; ordinal <= 29; ++ordinal)
    for (int puzzle = 1; puzzle <= 4; ++puzzle) {
      const std::string key = progress_key(puzzle, ordinal);
      ASSERT_TRUE(after.count(key)) << key;
      EXPECT_EQ(after.at(key), 0) << key;
      ++progress_keys;
    }
  EXPECT_EQ(progress_keys, 120);
  // 120 progress keys, the five other keys as they were, and the out-of-range key untouched.
  EXPECT_EQ(after.size(), 120u + 5u);
  // The five survivors are this key, the language, the two switches and "rated". Together with the
  // exact size above, this rules out both a lost key and an additional one.
  EXPECT_EQ(after.at("AlphabetProgress3100"), 3);
  EXPECT_EQ(after.at("Language"), 1);
  EXPECT_EQ(after.at("bgSoundOff"), 1);
  EXPECT_EQ(after.at("SoundOff"), 2);
  EXPECT_EQ(after.at("rated"), 1);
  // Crossed-out puzzles are run state and not saved progress, so erasing leaves the count, the
  // flags and the marks alone.
  EXPECT_EQ(rig.game().cross_count, 2);
  EXPECT_TRUE(rig.game().is_first_puzzle_cross && rig.game().is_third_puzzle_cross);
  EXPECT_TRUE(rig.shown("Cross1") && rig.shown("Cross3"));
  EXPECT_EQ(language_display(rig), "arabic");
}

TEST(MainMenuScreens, EachButtonShowsItsScreenAndCloseHidesAllThree) {
  MenuRig rig;
  rig.open(1);
  MainMenu* menu = rig.menu();
  // One letter per visible screen in the fixed order info, settings, privacy, so "IS-" means the
  // first two are open together. Opening a screen does not close the others.
  auto screens = [&] {
    return std::string(rig.shown("Info") ? "I" : "-") + (rig.shown("Settings") ? "S" : "-") +
           (rig.shown("Privacy") ? "P" : "-");
  };
  const int clicks = rig.clicks();
  menu->setting_button();
  EXPECT_EQ(screens(), "-S-");
  menu->info_button();
  EXPECT_EQ(screens(), "IS-");
  menu->main_menu_button();
  EXPECT_EQ(screens(), "---");
  menu->privacy_policy_panel_open();
  EXPECT_EQ(screens(), "--P");
  menu->info_button();
  menu->setting_button();
  EXPECT_EQ(screens(), "ISP");
  menu->main_menu_button();
  EXPECT_EQ(screens(), "---");
  // Seven presses were made above, and closing counts as a click just as opening does.
  EXPECT_EQ(rig.clicks(), clicks + 7);
}

TEST(MainMenuScreens, CloseStillHidesTheOthersWhenOneScreenIsMissing) {
  MenuRig rig;
  rig.open(1);
  rig.menu()->info_button();
  rig.menu()->privacy_policy_panel_open();
  // Empties only the menu's reference; the settings object itself stays in the scene. Closing has
  // to step over the empty entry and go on, or a screen handled after it would stay open.
  rig.menu()->setting_screen = {};
  rig.menu()->main_menu_button();
  EXPECT_FALSE(rig.shown("Info"));
  EXPECT_FALSE(rig.shown("Privacy"));
}

TEST(MainMenuLinks, OpenTheLinksOfTheAppSettings) {
  MenuRig rig;
  rig.open(1);
  const int clicks = rig.clicks();
  rig.menu()->open_url_link();
  rig.menu()->follow_us();
  // Pressed a second time to show that a link can be opened again and that following the other
  // link did not change it.
  rig.menu()->open_url_link();
  EXPECT_EQ(rig.opened_links(),
            (std::vector<std::string>{"https://test.lemondrop.example/privacy", "https://test.lemondrop.example/follow",
                                      "https://test.lemondrop.example/privacy"}));
  // The component's own fields hold the configured links after the start, so the settings take the
  // place of whatever the scene had authored.
  EXPECT_EQ(rig.menu()->open_url, "https://test.lemondrop.example/privacy");
  EXPECT_EQ(rig.menu()->follow_us_url, "https://test.lemondrop.example/follow");
  EXPECT_EQ(rig.clicks(), clicks + 3);
}

TEST(MainMenuLinks, ALinkTheSettingsLeaveOutKeepsTheScenesValue) {
  MenuRig rig;
  engine::AppSettings settings = screens_testing::test_settings();
  // Removes one entry from a copy of the test settings. The privacy link stays configured, so the
  // test sees one value taken from the scene and one from the settings in the same menu.
  settings.links.erase(kFollowUsLink);
  // Has to come before open(1), since the menu takes its links over when it starts.
  set_app_settings(settings);
  rig.extra[1] = [](engine::World& w) {
    build_menu(w);
    w.find_by_path("Menu")->get_component<MainMenu>()->follow_us_url = "https://scene.example/follow";
  };
  rig.open(1);
  rig.menu()->follow_us();
  rig.menu()->open_url_link();
  EXPECT_EQ(rig.opened_links(),
            (std::vector<std::string>{"https://scene.example/follow", "https://test.lemondrop.example/privacy"}));
}

TEST(MainMenuContent, TwoLanguageRecordsAreFilledFromTheScene) {
  // With Arabic saved, the menu's start uses the records just loaded: it has to hide En, which the
  // content leaves visible, and show Ar and Ar2, which the content marks inactive.
  MenuRig rig({{"Language", 1}});
  rig.extra[1] = [](engine::World& w) {
    engine::ContentLoader loader(w);
    engine::ContentLoad load = loader.load_text(R"({"objects": [
      {"name": "Menu", "components": [{"type": "MainManu", "fields": {
        "arabicAndEnglishes": [
          {"Image": "Menu/Title", "EngSp": "", "ArabicSp": null},
          {"Image": 7, "EngSp": ""},
          {"Image": "Menu/Play"}],
        "arabicAndEnglishAcAndDcs": [{"English": "Menu/En", "Arabic": "Menu/Ar"}, {"Arabic": "Menu/Ar2"}, "nope"]
       }}],
       "children": [
         {"name": "Title", "components": [{"type": "Image"}]},
         {"name": "Play", "components": [{"type": "Image"}]},
         {"name": "En"}, {"name": "Ar", "active": false}, {"name": "Ar2", "active": false}]}]})",
                                                "menu.json");
    // The wrong entries are reported with their field; the rest loads.
    std::map<std::string, std::string> errors;
    // Keyed by field, so the checks do not depend on the order in which the errors were reported.
    for (const engine::ContentError& e : load.errors) errors[e.field] = e.message;
    EXPECT_EQ(errors.size(), 2u);
    // Entry numbers in the messages count from 0: the 7 in the second record is entry 1, and
    // "nope" in the third place is entry 2.
    EXPECT_EQ(errors["MainManu.arabicAndEnglishes"], "entry 1: Image: expected an object path");
    EXPECT_EQ(errors["MainManu.arabicAndEnglishAcAndDcs"], "entry 2: expected an object");
  };
  rig.open(1);
  MainMenu* menu = rig.menu();
  ASSERT_NE(menu, nullptr);
  // A faulty entry keeps its place with an empty reference instead of being dropped, so three
  // records in the text give three in the list and Play stays at index 2.
  ASSERT_EQ(menu->language_images.size(), 3u);
  EXPECT_EQ(menu->language_images[0].image.get(), rig.component<engine::Image>("Menu/Title"));
  EXPECT_EQ(menu->language_images[1].image.get(), nullptr);
  EXPECT_EQ(menu->language_images[2].image.get(), rig.component<engine::Image>("Menu/Play"));
  // Here too the entry that was not an object still takes up a slot, and the menu's start had to
  // get past it and its empty references.
  ASSERT_EQ(menu->language_objects.size(), 3u);
  // Arabic was saved: every pair's Arabic object is shown, its English one hidden.
  EXPECT_FALSE(rig.world().find_by_path("Menu/En")->active_self());
  EXPECT_TRUE(rig.world().find_by_path("Menu/Ar")->active_self());
  // This pair names no English object. Its Arabic one is shown all the same, so a missing half
  // does not stop the other from being switched.
  EXPECT_TRUE(rig.world().find_by_path("Menu/Ar2")->active_self());
}

}  // namespace
}  // namespace game
