/*
 * Puts the saved language, music and sound choices on screen when the menu starts, and lets the
 * buttons change them afterwards. A choice has three sides that are updated together: the
 * preference, the sprites or objects that show it and, for the two switches, the sound manager.
 * The crossed-out puzzles follow the same pattern with GameState in place of the preferences.
 * Moving on to the next scene is handed to LoadingPanel, and the voice runs as a sequence beside
 * the rest.
 */
#include "game/screens/main_menu.h"

#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/media/media_waits.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/screens/game_settings.h"
#include "game/screens/loading_panel.h"
#include "game/state/preference_keys.h"
#include "game/state/progress.h"

namespace game {
namespace {

// The sound manager is a side channel: without it the menu is silent, and
// the press still does its work.
SoundManager* sounds() { return SoundManager::instance.get(); }

// Gives 0 when no engine is running. Callers read 0 as no choice made: English for the language,
// and for music and sound a state that can be switched off but not on.
int read_pref(const char* key) {
  engine::Engine* e = engine::Engine::current();
  return e ? e->prefs().get_int(key) : 0;
}

void write_pref(const char* key, int value) {
  if (engine::Engine* e = engine::Engine::current()) e->prefs().set_int(key, value);
}

void set_sprite(const MainMenu::ImageRef& image, const MainMenu::SpriteRef& sprite) {
  if (engine::Image* i = image.get()) i->sprite = sprite;
}

void set_shown(const engine::ObjectRef& ref, bool shown) {
  if (engine::Object* o = ref.get()) o->set_active(shown);
}

void open_link(const std::string& url) {
  if (engine::Engine* e = engine::Engine::current()) e->links().open(url);
}

}  // namespace

// The registered strings differ from the member names, as with "LanguageSwtich" for
// language_switch. A member can be renamed freely while its string stays, but whatever refers to
// the string, such as the start_sequence call in start, has to keep its exact spelling.
void MainMenu::describe(engine::TypeBuilder<MainMenu>& t) {
  t.field("spOnbg", &MainMenu::sprite_on_bg)
      .field("spOnbgdark", &MainMenu::sprite_on_bg_dark)
      .field("spoffbg", &MainMenu::sprite_off_bg)
      .field("spoffbgdark", &MainMenu::sprite_off_bg_dark)
      .field("soundbtnbgon", &MainMenu::sound_button_bg_on)
      .field("soundbtnbgoff", &MainMenu::sound_button_bg_off)
      .field("spOn", &MainMenu::sprite_on)
      .field("spOndark", &MainMenu::sprite_on_dark)
      .field("spoff", &MainMenu::sprite_off)
      .field("spoffdark", &MainMenu::sprite_off_dark)
      .field("soundbtnOn", &MainMenu::sound_button_on)
      .field("soundbtnOff", &MainMenu::sound_button_off)
      .field("InfoScreen", &MainMenu::info_screen)
      .field("SettingScreen", &MainMenu::setting_screen)
      .field("playenglish", &MainMenu::play_english)
      .field("playarabic", &MainMenu::play_arabic)
      .field("AnimPlayedSpeed", &MainMenu::anim_played_speed)
      .field("CrossObj", &MainMenu::cross_obj)
      .field("PrivacyPolicyPanal", &MainMenu::privacy_policy_panel)
      .field("OpenUrl", &MainMenu::open_url)
      .field("followUsURl", &MainMenu::follow_us_url)
      .field("arabicAndEnglishes", &MainMenu::language_images)
      .field("arabicAndEnglishAcAndDcs", &MainMenu::language_objects);
  t.operation("GamePlayLoad", &MainMenu::game_play_load)
      .operation("LanguageSwtich", &MainMenu::language_switch)
      .operation("MusicOF", &MainMenu::music_off)
      .operation("MusicOn", &MainMenu::music_on)
      .operation("SoundOff", &MainMenu::sound_off)
      .operation("SoundOn", &MainMenu::sound_on)
      .operation("SettingButton", &MainMenu::setting_button)
      .operation("InfoButton", &MainMenu::info_button)
      .operation("PrivacyPolicyPanalOpen", &MainMenu::privacy_policy_panel_open)
      .operation("MainManuButton", &MainMenu::main_menu_button)
      .operation("OpenUrlLink", &MainMenu::open_url_link)
      .operation("FollowUs", &MainMenu::follow_us)
      .operation("eraseGameProgress", &MainMenu::erase_game_progress)
      .operation("IsFirstPuzzleCross", &MainMenu::toggle_first_puzzle_cross)
      .operation("IsSecondPuzzleCross", &MainMenu::toggle_second_puzzle_cross)
      .operation("IsthirdPuzzleCross", &MainMenu::toggle_third_puzzle_cross)
      .operation("IsFourthPuzzleCross", &MainMenu::toggle_fourth_puzzle_cross)
      .operation("StartPlaySound", &MainMenu::start_play_sound);
}

void MainMenu::awake() {
  // The links are settings of the app; a link the settings leave out keeps
  // what the scene gave.
  const engine::AppSettings& settings = app_settings();
  // The link replaces the scene's value only when it is not empty, and is moved because the local
  // copy ends with this statement.
  if (std::string url = settings.link(kOpenUrlLink); !url.empty()) open_url = std::move(url);
  if (std::string url = settings.link(kFollowUsLink); !url.empty()) follow_us_url = std::move(url);
}

void MainMenu::start() {
  for (const auto& ref : anim_played_speed)
    if (engine::AnimationStateMachine* m = ref.get())
      m->set_speed(engine::random().range_float(kMinAnimSpeed, kMaxAnimSpeed));

  // There is no case for 0, so an unset switch leaves the sound manager and the button sprites as
  // they are. Only an explicit 1 or 2 is applied again.
  switch (read_pref(PreferenceKeys::kMusicOff)) {
    case kSwitchedOff:
      if (SoundManager* s = sounds()) s->background_sound_off();
      show_music_off();
      break;
    case kSwitchedOn:
      if (SoundManager* s = sounds()) s->background_sound_on();
      show_music_on();
      break;
    default:
      break;
  }
  switch (read_pref(PreferenceKeys::kSoundOff)) {
    case kSwitchedOff:
      if (SoundManager* s = sounds()) s->mute_sound();
      show_sound_off();
      break;
    case kSwitchedOn:
      if (SoundManager* s = sounds()) s->unmute_sound();
      show_sound_on();
      break;
    default:
      break;
  }
  // Here 0 does have a case and counts as English, the same reading language_switch uses for its
  // first press.
  switch (read_pref(PreferenceKeys::kLanguage)) {
    case 0:
    case kEnglish:
      show_english();
      break;
    case kArabic:
      show_arabic();
      break;
    default:
      break;
  }
  start_sequence("StartPlaySound");
  // Copies GameState's flags onto the marks. toggle_cross later tests the mark, not the flag, to
  // decide whether a cross can be taken back, so the two must agree from the start.
  show_crosses();
}

engine::Sequence MainMenu::start_play_sound() {
  if (SoundManager* s = sounds()) s->play_letter_start_sound(play_english);
  const engine::AudioClip* english = play_english.get();
  // There is no clip to wait for, so the sequence ends and the Arabic clip is not played either.
  if (!english) co_return;
  co_await engine::wait_clip(english);
  // A fresh lookup, since a pointer kept across the wait could outlive the manager it points to.
  if (SoundManager* s = sounds()) s->play_letter_start_sound(play_arabic);
}

void MainMenu::game_play_load() {
  play_click();
  engine::Engine* e = engine::Engine::current();
  LoadingPanel* loader = LoadingPanel::instance.get();
  // Both are needed: the engine for the active scene's index and the loader to start the load. If
  // either is missing the press ends after its click.
  if (!e || !loader) return;
  loader->load_async(e->scenes().active_index() + 1);
}

// The stored number goes 0 to 1 on the first press, then 1 to 2, 2 to 1 and so on. It does not
// return to 0, so from then on the language is an explicit choice.
void MainMenu::language_switch() {
  play_click();
  switch (read_pref(PreferenceKeys::kLanguage)) {
    case 0:
    case kEnglish:
      write_pref(PreferenceKeys::kLanguage, kArabic);
      show_arabic();
      break;
    case kArabic:
      write_pref(PreferenceKeys::kLanguage, kEnglish);
      show_english();
      break;
    default:
      break;
  }
}

void MainMenu::music_off() {
  play_click();
  const int music = read_pref(PreferenceKeys::kMusicOff);
  // Starting from 0, pressing off stores 1 and a further off press stops here. Pressing on then
  // stores 2, from which off works again.
  if (music != 0 && music != kSwitchedOn) return;
  if (SoundManager* s = sounds()) s->background_sound_off();
  show_music_off();
  write_pref(PreferenceKeys::kMusicOff, kSwitchedOff);
}

void MainMenu::music_on() {
  play_click();
  // Only music that was switched off can be switched on, so with 0 stored this press leaves the
  // buttons unchanged.
  if (read_pref(PreferenceKeys::kMusicOff) != kSwitchedOff) return;
  if (SoundManager* s = sounds()) s->background_sound_on();
  show_music_on();
  write_pref(PreferenceKeys::kMusicOff, kSwitchedOn);
}

void MainMenu::sound_off() {
  play_click();
  const int sound = read_pref(PreferenceKeys::kSoundOff);
  // The same rule as for music but under its own key, so each switch can be off while the other is
  // on.
  if (sound != 0 && sound != kSwitchedOn) return;
  if (SoundManager* s = sounds()) s->mute_sound();
  show_sound_off();
  write_pref(PreferenceKeys::kSoundOff, kSwitchedOff);
}

void MainMenu::sound_on() {
  play_click();
  if (read_pref(PreferenceKeys::kSoundOff) != kSwitchedOff) return;
  if (SoundManager* s = sounds()) s->unmute_sound();
  show_sound_on();
  write_pref(PreferenceKeys::kSoundOff, kSwitchedOn);
}

void MainMenu::setting_button() {
  play_click();
  set_shown(setting_screen, true);
}

void MainMenu::info_button() {
  play_click();
  set_shown(info_screen, true);
}

void MainMenu::privacy_policy_panel_open() {
  play_click();
  set_shown(privacy_policy_panel, true);
}

void MainMenu::main_menu_button() {
  play_click();
  // Each screen is closed on its own: one that is missing keeps the others closing.
  set_shown(info_screen, false);
  set_shown(setting_screen, false);
  set_shown(privacy_policy_panel, false);
}

void MainMenu::open_url_link() {
  play_click();
  open_link(open_url);
}

void MainMenu::follow_us() {
  play_click();
  open_link(follow_us_url);
}

void MainMenu::erase_game_progress() {
  play_click();
  erase_progress();
}

// Each line ties a puzzle's number, counted from 1, to its flag. The number also selects the mark,
// so a mismatched pair would set one puzzle's flag and show another's mark.
void MainMenu::toggle_first_puzzle_cross() { toggle_cross(1, &GameState::is_first_puzzle_cross); }
void MainMenu::toggle_second_puzzle_cross() { toggle_cross(2, &GameState::is_second_puzzle_cross); }
void MainMenu::toggle_third_puzzle_cross() { toggle_cross(3, &GameState::is_third_puzzle_cross); }
void MainMenu::toggle_fourth_puzzle_cross() { toggle_cross(4, &GameState::is_fourth_puzzle_cross); }

void MainMenu::toggle_cross(int puzzle, bool GameState::*crossed) {
  play_click();
  GameState* game = GameState::instance.get();
  if (!game) return;
  // Without its mark the cross could never be taken back, so nothing changes.
  const std::size_t entry = static_cast<std::size_t>(puzzle - 1);
  // With three marks, puzzle 4 gives entry 3, which is outside the list, so the mark is null and
  // the press ends below.
  engine::Object* mark = entry < cross_obj.size() ? cross_obj[entry].get() : nullptr;
  if (!mark) return;
  // At least one puzzle always stays in play.
  if (game->cross_count <= 2 && !(game->*crossed)) {
    // From two crosses a third is accepted and the count becomes 3. A press on the last open
    // puzzle then fails the test above and falls through.
    ++game->cross_count;
    game->*crossed = true;
    mark->set_active(true);
    return;
  }
  // A crossed puzzle has its mark active and is put back in play, lowering the count. The last
  // open one has a hidden mark, so nothing happens.
  if (mark->active_self()) {
    --game->cross_count;
    game->*crossed = false;
    mark->set_active(false);
  }
}

void MainMenu::show_crosses() {
  GameState* game = GameState::instance.get();
  if (!game) return;
  const bool crossed[] = {game->is_first_puzzle_cross, game->is_second_puzzle_cross, game->is_third_puzzle_cross,
                          game->is_fourth_puzzle_cross};
  for (std::size_t k = 0; k < 4 && k < cross_obj.size(); ++k) set_shown(cross_obj[k], crossed[k]);
}

// Sets both objects of each pair, hiding one as it shows the other, so the result does not depend
// on which language was shown before.
void MainMenu::show_english() {
  for (const LanguageImage& r : language_images) set_sprite(r.image, r.english_sprite);
  for (const LanguageObjects& pair : language_objects) {
    set_shown(pair.english, true);
    set_shown(pair.arabic, false);
  }
}

void MainMenu::show_arabic() {
  for (const LanguageImage& r : language_images) set_sprite(r.image, r.arabic_sprite);
  for (const LanguageObjects& pair : language_objects) {
    set_shown(pair.english, false);
    set_shown(pair.arabic, true);
  }
}

void MainMenu::show_music_off() {
  set_sprite(sound_button_bg_on, sprite_on_bg_dark);
  set_sprite(sound_button_bg_off, sprite_off_bg);
}

// One button gets its highlighted sprite and the other its dark one, the exact reverse of
// show_music_off.
void MainMenu::show_music_on() {
  set_sprite(sound_button_bg_on, sprite_on_bg);
  set_sprite(sound_button_bg_off, sprite_off_bg_dark);
}

void MainMenu::show_sound_off() {
  set_sprite(sound_button_on, sprite_on_dark);
  set_sprite(sound_button_off, sprite_off);
}

void MainMenu::show_sound_on() {
  set_sprite(sound_button_on, sprite_on);
  set_sprite(sound_button_off, sprite_off_dark);
}

}  // namespace game
