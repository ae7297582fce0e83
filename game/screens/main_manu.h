#pragma once
// The main menu: play, the language, the music and sound switches, the
// puzzles crossed out for this run, the information, settings and privacy
// screens, the two links, erasing progress, and the back key to leave.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_clip.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/screens/main_manu_records.h"
#include "game/state/game_manager.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class MainManu : public engine::Component {
 public:
  using SpriteRef = engine::AssetRef<engine::Sprite>;
  using ImageRef = engine::Ref<engine::Image>;

  static void describe(engine::TypeBuilder<MainManu>& t);

  // Music switch: sprites (highlighted and dark) and the two buttons' images.
  SpriteRef spOnbg;
  SpriteRef spOnbgdark;
  SpriteRef spoffbg;
  SpriteRef spoffbgdark;
  ImageRef soundbtnbgon;
  ImageRef soundbtnbgoff;
  // Sound switch, the same.
  SpriteRef spOn;
  SpriteRef spOndark;
  SpriteRef spoff;
  SpriteRef spoffdark;
  ImageRef soundbtnOn;
  ImageRef soundbtnOff;
  engine::ObjectRef InfoScreen;
  engine::ObjectRef SettingScreen;
  engine::AssetRef<engine::AudioClip> playenglish;
  engine::AssetRef<engine::AudioClip> playarabic;
  std::vector<engine::Ref<engine::AnimationStateMachine>> AnimPlayedSpeed;
  // Cross marks over the puzzle icons: entry k-1 for puzzle k.
  std::vector<engine::ObjectRef> CrossObj;
  engine::ObjectRef PrivacyPolicyPanal;
  // Filled from the app settings when the menu is created (see awake).
  std::string OpenUrl;
  std::string followUsURl;
  std::vector<ArabicAndEnglish> arabicAndEnglishes;
  std::vector<ArabicAndEnglishAcAndDc> arabicAndEnglishAcAndDcs;

  // Saved values of "Language", "bgSoundOff" and "SoundOff".
  static constexpr int kArabic = 1;
  static constexpr int kEnglish = 2;
  static constexpr int kSwitchedOff = 1;
  static constexpr int kSwitchedOn = 2;
  // Random playback speeds of the menu's characters, both ends included.
  static constexpr float kMinAnimSpeed = 0.25f;
  static constexpr float kMaxAnimSpeed = 1.0f;

  void GamePlayLoad();
  void LanguageSwtich();
  void MusicOF();
  void MusicOn();
  void SoundOff();
  void SoundOn();
  void SettingButton();
  void InfoButton();
  void PrivacyPolicyPanalOpen();
  void MainManuButton();
  void OpenUrlLink();
  void FollowUs();
  void eraseGameProgress();
  void IsFirstPuzzleCross();
  void IsSecondPuzzleCross();
  void IsthirdPuzzleCross();
  void IsFourthPuzzleCross();
  // The menu's voice: the English clip, then the Arabic one.
  engine::Sequence StartPlaySound();

  void awake() override;
  void start() override;
  void update() override;

 private:
  void show_english();
  void show_arabic();
  void show_music_off();
  void show_music_on();
  void show_sound_off();
  void show_sound_on();
  // Crosses puzzle `puzzle` (1..4) out or back in; `crossed` names its flag.
  void toggle_cross(int puzzle, bool GameManager::*crossed);
  void show_crosses();
};

}  // namespace game
