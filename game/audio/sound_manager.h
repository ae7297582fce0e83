#pragma once
// Every sound of the game goes through here. The manager's own object
// carries the channel of the short effects (one at a time); its children
// carry the voice, celebration and object-name channels, with the two
// background loops as the last two children. Each frame it keeps the loop
// of the active scene running. One instance lives for the whole run.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_clip.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class SoundManager : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;
  using Channel = engine::Ref<engine::AudioChannel>;

  static void describe(engine::TypeBuilder<SoundManager>& t);

  // The one live manager; empty until the first one is created.
  inline static engine::Ref<SoundManager> Instance;

  Channel inGameLoopAudioSource;
  // Sound switch: true while effects are audible.
  bool isSound = true;
  Channel LatterNameSource;
  Channel CelebrationAudioSource;
  Channel ObjectName;
  Channel BubbleBackgroundLoopable;
  Channel seaBackgroundLoopable;
  Clip buttonClickSound;
  Clip CrapInSound;
  Clip CrapoutSound;
  Clip PickItemSound;
  Clip ItemWrongPlaceSound;
  Clip GreatYouDidItSound;
  Clip MatchTheLatterWithShape;
  Clip BuildTheAnimalSound;
  Clip PlaySelectionSound;
  Clip swipeBtnSound;

  // Scenes below this build index are the menus (bubble loop); from it on
  // the puzzles (sea loop).
  static constexpr int kFirstPuzzleScene = 3;

  // Own channel, effects volume unless noted.
  void PlayButtonClickSound();
  void PlayBackGroundSound();  // the click, at the music volume
  void PlayswipeBtnSound();
  void PlaySelectionbtnSound();
  void PlayGreatYouDidSound();
  void PlayMatchTheLatterWithShapeSound();
  void PlayCrapInSound();   // loops
  void PlayCrapOutSound();  // loops
  void PlayPickItemSound();
  void PlayItemWrongPlaceSound();
  // Voice channel.
  void PlayBuildTheAnimalSound();
  void PlayLatterStartSound(Clip LatterClip);
  // Object-name and celebration channels.
  void PlayerObjectNameSound(Clip clip);
  void PlayCelebrationSound(Clip LatterClip);

  void StopSound();       // own channel, e.g. the crab walking loop
  void StopInGameLoop();  // inGameLoopAudioSource
  // Music switch: mute / unmute both background loops.
  void BackgroundSoundOf();
  void BackgroundSoundOn();
  // Sound switch: the own channel and every child but the last two.
  void MuteSound();
  void UnMuteSound();
  // Starts the active scene's loop when it is not playing, stopping the other.
  void BackGroundSoundSwitch();

  // The channel on the manager's own object; nullptr when it has none.
  engine::AudioChannel* own_channel() const;

  void awake() override;
  void start() override;
  void update() override;

 private:
  void play_own(const Clip& clip, bool music_volume, bool loop);
  void play_on(const Channel& channel, const Clip& clip);
  void set_sound_switch(bool on);
};

// The button click through the sound manager, when there is one: a press
// still does its work without it.
void play_click();

}  // namespace game
