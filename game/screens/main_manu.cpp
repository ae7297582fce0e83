/*
 * Runs the menu. start brings the switches, the language pictures and the cross marks into line
 * with the saved preferences and GameManager, and the buttons then change them. Preferences are
 * read afresh on each press instead of being kept in members, so the stored number decides whether
 * a press has an effect. Crosses live in GameManager's flags and counter, with the mark objects as
 * their visible side. The engine, the sound manager and the loader are looked up where they are
 * needed and tested before use.
 */
#include "game/screens/main_manu.h"

#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/media/media_waits.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/screens/game_settings.h"
#include "game/screens/loading.h"
#include "game/state/playerprefs_scripts.h"
#include "game/state/progress.h"

namespace game {
namespace {

// Both keys hold 1 for switched off and 2 for switched on, despite the "Off" in their names, so a
// stored value must be compared with the constants and not tested as true or false.
constexpr const char* kMusicKey = "bgSoundOff";
constexpr const char* kSoundKey = "SoundOff";

// The sound manager is a side channel: without it the menu is silent, and
// the press still does its work.
SoundManager* sounds() { return SoundManager::Instance.get(); }

int read_pref(const char* key) {
  engine::Engine* e = engine::Engine::current();
  return e ? e->prefs().get_int(key) : 0;
}

void write_pref(const char* key, int value) {
  if (engine::Engine* e = engine::Engine::current()) e->prefs().set_int(key, value);
}

void set_sprite(const MainManu::ImageRef& image, const MainManu::SpriteRef& sprite) {
  if (engine::Image* i = image.get()) i->sprite = sprite;
}

void set_shown(const engine::ObjectRef& ref, bool shown) {
  if (engine::Object* o = ref.get()) o->set_active(shown);
}

void open_link(const std::string& url) {
  if (engine::Engine* e = engine::Engine::current()) e->links().open(url);
}

}  // namespace

// The strings are registered names, independent of the C++ members' names. start asks for its
// sequence by one of them, "StartPlaySound", so changing that string means changing the call in
// start as well.
void MainManu::describe(engine::TypeBuilder<MainManu>& t) {
  t.field("spOnbg", &MainManu::spOnbg)
      .field("spOnbgdark", &MainManu::spOnbgdark)
      .field("spoffbg", &MainManu::spoffbg)
      .field("spoffbgdark", &MainManu::spoffbgdark)
      .field("soundbtnbgon", &MainManu::soundbtnbgon)
      .field("soundbtnbgoff", &MainManu::soundbtnbgoff)
      .field("spOn", &MainManu::spOn)
      .field("spOndark", &MainManu::spOndark)
      .field("spoff", &MainManu::spoff)
      .field("spoffdark", &MainManu::spoffdark)
      .field("soundbtnOn", &MainManu::soundbtnOn)
      .field("soundbtnOff", &MainManu::soundbtnOff)
      .field("InfoScreen", &MainManu::InfoScreen)
      .field("SettingScreen", &MainManu::SettingScreen)
      .field("playenglish", &MainManu::playenglish)
      .field("playarabic", &MainManu::playarabic)
      .field("AnimPlayedSpeed", &MainManu::AnimPlayedSpeed)
      .field("CrossObj", &MainManu::CrossObj)
      .field("PrivacyPolicyPanal", &MainManu::PrivacyPolicyPanal)
      .field("OpenUrl", &MainManu::OpenUrl)
      .field("followUsURl", &MainManu::followUsURl)
      .field("arabicAndEnglishes", &MainManu::arabicAndEnglishes)
      .field("arabicAndEnglishAcAndDcs", &MainManu::arabicAndEnglishAcAndDcs);
  t.operation("GamePlayLoad", &MainManu::GamePlayLoad)
      .operation("LanguageSwtich", &MainManu::LanguageSwtich)
      .operation("MusicOF", &MainManu::MusicOF)
      .operation("MusicOn", &MainManu::MusicOn)
      .operation("SoundOff", &MainManu::SoundOff)
      .operation("SoundOn", &MainManu::SoundOn)
      .operation("SettingButton", &MainManu::SettingButton)
      .operation("InfoButton", &MainManu::InfoButton)
      .operation("PrivacyPolicyPanalOpen", &MainManu::PrivacyPolicyPanalOpen)
      .operation("MainManuButton", &MainManu::MainManuButton)
      .operation("OpenUrlLink", &MainManu::OpenUrlLink)
      .operation("FollowUs", &MainManu::FollowUs)
      .operation("eraseGameProgress", &MainManu::eraseGameProgress)
      .operation("IsFirstPuzzleCross", &MainManu::IsFirstPuzzleCross)
      .operation("IsSecondPuzzleCross", &MainManu::IsSecondPuzzleCross)
      .operation("IsthirdPuzzleCross", &MainManu::IsthirdPuzzleCross)
      .operation("IsFourthPuzzleCross", &MainManu::IsFourthPuzzleCross)
      .operation("StartPlaySound", &MainManu::StartPlaySound);
}

void MainManu::awake() {
  // The links are settings of the app; a link the settings leave out keeps
  // what the scene gave.
  const engine::AppSettings& settings = app_settings();
  if (std::string url = settings.link(kOpenUrlLink); !url.empty()) OpenUrl = std::move(url);
  if (std::string url = settings.link(kFollowUsLink); !url.empty()) followUsURl = std::move(url);
}

void MainManu::start() {
  // Each state machine gets its own draw, for example 0.4 for one and 0.9 for the next, so equal
  // animations do not run in step.
  for (const auto& ref : AnimPlayedSpeed)
    if (engine::AnimationStateMachine* m = ref.get())
      m->set_speed(engine::random().range_float(kMinAnimSpeed, kMaxAnimSpeed));

  // A stored 1 or 2 is applied to both the sound manager and the buttons. With 0 or another number
  // neither is touched, so the buttons keep the sprites the scene gave them.
  switch (read_pref(kMusicKey)) {
    case kSwitchedOff:
      if (SoundManager* s = sounds()) s->BackgroundSoundOf();
      show_music_off();
      break;
    case kSwitchedOn:
      if (SoundManager* s = sounds()) s->BackgroundSoundOn();
      show_music_on();
      break;
    default:
      break;
  }
  switch (read_pref(kSoundKey)) {
    case kSwitchedOff:
      if (SoundManager* s = sounds()) s->MuteSound();
      show_sound_off();
      break;
    case kSwitchedOn:
      if (SoundManager* s = sounds()) s->UnMuteSound();
      show_sound_on();
      break;
    default:
      break;
  }
  switch (read_pref(PlayerprefsScripts::Language)) {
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
  // toggle_cross takes a cross back only if its mark is active, so the marks have to match
  // GameManager's flags before the first press. With a flag set and its mark hidden, pressing that
  // puzzle would change nothing.
  show_crosses();
}

void MainManu::update() {
  engine::Engine* e = engine::Engine::current();
  if (e && e->input().key_down(engine::kKeyBack)) e->scenes().quit();
}

// With no English clip the sequence ends before the Arabic one. With a clip but no sound manager
// it still waits.
engine::Sequence MainManu::StartPlaySound() {
  if (SoundManager* s = sounds()) s->PlayLatterStartSound(playenglish);
  const engine::AudioClip* english = playenglish.get();
  if (!english) co_return;
  co_await engine::wait_clip(english);
  // The manager is looked up again because the one used above may have gone during the wait.
  if (SoundManager* s = sounds()) s->PlayLatterStartSound(playarabic);
}

void MainManu::GamePlayLoad() {
  play_click();
  engine::Engine* e = engine::Engine::current();
  loading* loader = loading::Instance.get();
  if (!e || !loader) return;
  // The next scene is the one after the active one: from index 0 this asks for 1. Without a loader
  // the press only clicks.
  loader->loadAsync(e->scenes().active_index() + 1);
}

// Flips the stored value: 0 or 2 becomes 1 and shows Arabic, 1 becomes 2 and shows English. Any
// other number is left alone.
void MainManu::LanguageSwtich() {
  play_click();
  switch (read_pref(PlayerprefsScripts::Language)) {
    case 0:
    case kEnglish:
      write_pref(PlayerprefsScripts::Language, kArabic);
      show_arabic();
      break;
    case kArabic:
      write_pref(PlayerprefsScripts::Language, kEnglish);
      show_english();
      break;
    default:
      break;
  }
}

void MainManu::MusicOF() {
  play_click();
  const int music = read_pref(kMusicKey);
  // Goes on from 0 or 2 only, so a second press on a switch that is already off just repeats the
  // click.
  if (music != 0 && music != kSwitchedOn) return;
  if (SoundManager* s = sounds()) s->BackgroundSoundOf();
  show_music_off();
  write_pref(kMusicKey, kSwitchedOff);
}

void MainManu::MusicOn() {
  play_click();
  // Only a stored 1 passes. From 0 nothing has been switched off yet, so there is nothing to undo.
  if (read_pref(kMusicKey) != kSwitchedOff) return;
  if (SoundManager* s = sounds()) s->BackgroundSoundOn();
  show_music_on();
  write_pref(kMusicKey, kSwitchedOn);
}

void MainManu::SoundOff() {
  play_click();
  const int sound = read_pref(kSoundKey);
  if (sound != 0 && sound != kSwitchedOn) return;
  if (SoundManager* s = sounds()) s->MuteSound();
  show_sound_off();
  write_pref(kSoundKey, kSwitchedOff);
}

void MainManu::SoundOn() {
  play_click();
  if (read_pref(kSoundKey) != kSwitchedOff) return;
  if (SoundManager* s = sounds()) s->UnMuteSound();
  show_sound_on();
  write_pref(kSoundKey, kSwitchedOn);
}

void MainManu::SettingButton() {
  play_click();
  set_shown(SettingScreen, true);
}

void MainManu::InfoButton() {
  play_click();
  set_shown(InfoScreen, true);
}

void MainManu::PrivacyPolicyPanalOpen() {
  play_click();
  set_shown(PrivacyPolicyPanal, true);
}

void MainManu::MainManuButton() {
  play_click();
  // Each screen is closed on its own: one that is missing keeps the others closing.
  set_shown(InfoScreen, false);
  set_shown(SettingScreen, false);
  set_shown(PrivacyPolicyPanal, false);
}

void MainManu::OpenUrlLink() {
  play_click();
  open_link(OpenUrl);
}

void MainManu::FollowUs() {
  play_click();
  open_link(followUsURl);
}

void MainManu::eraseGameProgress() {
  play_click();
  erase_progress();
}

// The number picks the mark, CrossObj[number - 1], and the member pointer picks the flag. The two
// have to name the same puzzle, or a mark would show another one's state.
void MainManu::IsFirstPuzzleCross() { toggle_cross(1, &GameManager::isFirstPuzzleCross); }
void MainManu::IsSecondPuzzleCross() { toggle_cross(2, &GameManager::isSecondPuzzleCross); }
void MainManu::IsthirdPuzzleCross() { toggle_cross(3, &GameManager::isThirdPuzzleCross); }
void MainManu::IsFourthPuzzleCross() { toggle_cross(4, &GameManager::isFouthPuzzleCross); }

void MainManu::toggle_cross(int puzzle, bool GameManager::*crossed) {
  play_click();
  GameManager* game = GameManager::Instance.get();
  if (!game) return;
  // Without its mark the cross could never be taken back, so nothing changes.
  const std::size_t entry = static_cast<std::size_t>(puzzle - 1);
  engine::Object* mark = entry < CrossObj.size() ? CrossObj[entry].get() : nullptr;
  if (!mark) return;
  // At least one puzzle always stays in play.
  if (game->CrossCount <= 2 && !(game->*crossed)) {
    // Counts 0, 1 and 2 let another cross in, which makes 3 the limit. Counter, flag and mark
    // change together, as the branch below goes by the mark to undo all three.
    ++game->CrossCount;
    game->*crossed = true;
    mark->set_active(true);
    return;
  }
  // Reached for a puzzle already crossed, or for an open one when the limit is met. The open one
  // has its mark hidden, so that press is ignored.
  if (mark->active_self()) {
    --game->CrossCount;
    game->*crossed = false;
    mark->set_active(false);
  }
}

void MainManu::show_crosses() {
  GameManager* game = GameManager::Instance.get();
  if (!game) return;
  const bool crossed[] = {game->isFirstPuzzleCross, game->isSecondPuzzleCross, game->isThirdPuzzleCross,
                          game->isFouthPuzzleCross};
  // Stops after four flags or at the end of the list, whichever comes first, so spare marks keep
  // their state and a short list is not overrun.
  for (std::size_t k = 0; k < 4 && k < CrossObj.size(); ++k) set_shown(CrossObj[k], crossed[k]);
}

void MainManu::show_english() {
  for (const ArabicAndEnglish& r : arabicAndEnglishes) set_sprite(r.Image, r.EngSp);
  for (const ArabicAndEnglishAcAndDc& pair : arabicAndEnglishAcAndDcs) {
    set_shown(pair.English, true);
    set_shown(pair.Arabic, false);
  }
}

void MainManu::show_arabic() {
  for (const ArabicAndEnglish& r : arabicAndEnglishes) set_sprite(r.Image, r.ArabicSp);
  for (const ArabicAndEnglishAcAndDc& pair : arabicAndEnglishAcAndDcs) {
    set_shown(pair.English, false);
    set_shown(pair.Arabic, true);
  }
}

void MainManu::show_music_off() {
  set_sprite(soundbtnbgon, spOnbgdark);
  set_sprite(soundbtnbgoff, spoffbg);
}

void MainManu::show_music_on() {
  set_sprite(soundbtnbgon, spOnbg);
  set_sprite(soundbtnbgoff, spoffbgdark);
}

void MainManu::show_sound_off() {
  set_sprite(soundbtnOn, spOndark);
  set_sprite(soundbtnOff, spoff);
}

void MainManu::show_sound_on() {
  set_sprite(soundbtnOn, spOn);
  set_sprite(soundbtnOff, spoffdark);
}

}  // namespace game
