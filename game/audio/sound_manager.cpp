#include "game/audio/sound_manager.h"

#include "game/state/single_instance.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/state/game_manager.h"
#include "game/state/utilities.h"

namespace game {

void SoundManager::describe(engine::TypeBuilder<SoundManager>& t) {
  t.field("inGameLoopAudioSource", &SoundManager::inGameLoopAudioSource)
      .field("isSound", &SoundManager::isSound)
      .field("LatterNameSource", &SoundManager::LatterNameSource)
      .field("CelebrationAudioSource", &SoundManager::CelebrationAudioSource)
      .field("ObjectName", &SoundManager::ObjectName)
      .field("BubbleBackgroundLoopable", &SoundManager::BubbleBackgroundLoopable)
      .field("seaBackgroundLoopable", &SoundManager::seaBackgroundLoopable)
      .field("buttonClickSound", &SoundManager::buttonClickSound)
      .field("CrapInSound", &SoundManager::CrapInSound)
      .field("CrapoutSound", &SoundManager::CrapoutSound)
      .field("PickItemSound", &SoundManager::PickItemSound)
      .field("ItemWrongPlaceSound", &SoundManager::ItemWrongPlaceSound)
      .field("GreatYouDidItSound", &SoundManager::GreatYouDidItSound)
      .field("MatchTheLatterWithShape", &SoundManager::MatchTheLatterWithShape)
      .field("BuildTheAnimalSound", &SoundManager::BuildTheAnimalSound)
      .field("PlaySelectionSound", &SoundManager::PlaySelectionSound)
      .field("swipeBtnSound", &SoundManager::swipeBtnSound);
  t.operation("PlayButtonClickSound", &SoundManager::PlayButtonClickSound)
      .operation("PlayBackGroundSound", &SoundManager::PlayBackGroundSound)
      .operation("PlayswipeBtnSound", &SoundManager::PlayswipeBtnSound)
      .operation("PlaySelectionbtnSound", &SoundManager::PlaySelectionbtnSound)
      .operation("PlayGreatYouDidSound", &SoundManager::PlayGreatYouDidSound)
      .operation("PlayMatchTheLatterWithShapeSound", &SoundManager::PlayMatchTheLatterWithShapeSound)
      .operation("PlayCrapInSound", &SoundManager::PlayCrapInSound)
      .operation("PlayCrapOutSound", &SoundManager::PlayCrapOutSound)
      .operation("PlayPickItemSound", &SoundManager::PlayPickItemSound)
      .operation("PlayItemWrongPlaceSound", &SoundManager::PlayItemWrongPlaceSound)
      .operation("PlayBuildTheAnimalSound", &SoundManager::PlayBuildTheAnimalSound)
      .operation("StopSound", &SoundManager::StopSound)
      .operation("StopInGameLoop", &SoundManager::StopInGameLoop)
      .operation("BackgroundSoundOf", &SoundManager::BackgroundSoundOf)
      .operation("BackgroundSoundOn", &SoundManager::BackgroundSoundOn)
      .operation("MuteSound", &SoundManager::MuteSound)
      .operation("UnMuteSound", &SoundManager::UnMuteSound)
      .operation("BackGroundSoundSwitch", &SoundManager::BackGroundSoundSwitch);
}

void Utilities::PlaySFX(engine::Ref<engine::AudioChannel> source, engine::AssetRef<engine::AudioClip> clip,
                        float volume, bool loop) {
  engine::AudioChannel* channel = source.get();
  if (!channel) return;
  channel->set_loop(loop);
  channel->set_volume(volume);
  channel->set_clip(std::move(clip));
  channel->play();
}

void SoundManager::awake() {
  // A copy carried by a later scene gives way; its sounds go to the first.
  if (!claim_single_instance(Instance, this)) return;
  object().keep_across_loads();
}

void SoundManager::start() {
  engine::AudioChannel* own = own_channel();
  if (!own) return;
  own->set_mute(!isSound);
  if (!own->is_playing()) own->play();
}

void SoundManager::update() { BackGroundSoundSwitch(); }

engine::AudioChannel* SoundManager::own_channel() const {
  return object().get_component<engine::AudioChannel>();
}

void SoundManager::play_own(const Clip& clip, bool music_volume, bool loop) {
  if (!clip.get()) return;
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  Utilities::PlaySFX(own_channel(), clip, music_volume ? state->MusicSoundLevel : state->SfxSoundLevel, loop);
}

void SoundManager::play_on(const Channel& channel, const Clip& clip) {
  if (!clip.get()) return;
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  Utilities::PlaySFX(channel, clip, state->SfxSoundLevel, false);
}

void SoundManager::PlayButtonClickSound() { play_own(buttonClickSound, false, false); }

void play_click() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayButtonClickSound();
}
void SoundManager::PlayBackGroundSound() { play_own(buttonClickSound, true, false); }
void SoundManager::PlayswipeBtnSound() { play_own(swipeBtnSound, false, false); }
void SoundManager::PlaySelectionbtnSound() { play_own(PlaySelectionSound, false, false); }
void SoundManager::PlayGreatYouDidSound() { play_own(GreatYouDidItSound, false, false); }
void SoundManager::PlayMatchTheLatterWithShapeSound() { play_own(MatchTheLatterWithShape, false, false); }
void SoundManager::PlayCrapInSound() { play_own(CrapInSound, false, true); }
void SoundManager::PlayCrapOutSound() { play_own(CrapoutSound, false, true); }
void SoundManager::PlayPickItemSound() { play_own(PickItemSound, false, false); }
void SoundManager::PlayItemWrongPlaceSound() { play_own(ItemWrongPlaceSound, false, false); }

void SoundManager::PlayBuildTheAnimalSound() { play_on(LatterNameSource, BuildTheAnimalSound); }
void SoundManager::PlayLatterStartSound(Clip LatterClip) { play_on(LatterNameSource, LatterClip); }
void SoundManager::PlayerObjectNameSound(Clip clip) { play_on(ObjectName, clip); }
void SoundManager::PlayCelebrationSound(Clip LatterClip) { play_on(CelebrationAudioSource, LatterClip); }

void SoundManager::StopSound() {
  if (engine::AudioChannel* own = own_channel()) own->stop();
}

void SoundManager::StopInGameLoop() {
  if (engine::AudioChannel* loop = inGameLoopAudioSource.get()) loop->stop();
}

void SoundManager::BackgroundSoundOf() {
  if (auto* sea = seaBackgroundLoopable.get()) sea->set_mute(true);
  if (auto* bubble = BubbleBackgroundLoopable.get()) bubble->set_mute(true);
}

void SoundManager::BackgroundSoundOn() {
  if (auto* sea = seaBackgroundLoopable.get()) sea->set_mute(false);
  if (auto* bubble = BubbleBackgroundLoopable.get()) bubble->set_mute(false);
}

void SoundManager::MuteSound() { set_sound_switch(false); }
void SoundManager::UnMuteSound() { set_sound_switch(true); }

void SoundManager::set_sound_switch(bool on) {
  isSound = on;
  if (engine::AudioChannel* own = own_channel()) own->set_mute(!on);
  // The last two children are the background loops, which belong to the
  // music switch; a child without a channel has nothing to mute.
  const int effect_children = static_cast<int>(object().child_count()) - 2;
  for (int i = 0; i < effect_children; ++i) {
    engine::Object* child = object().child(static_cast<std::size_t>(i));
    if (!child) continue;
    if (auto* channel = child->get_component<engine::AudioChannel>()) channel->set_mute(!on);
  }
}

void SoundManager::BackGroundSoundSwitch() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  const bool puzzles = e->scenes().active_index() >= kFirstPuzzleScene;
  engine::AudioChannel* wanted = (puzzles ? seaBackgroundLoopable : BubbleBackgroundLoopable).get();
  engine::AudioChannel* other = (puzzles ? BubbleBackgroundLoopable : seaBackgroundLoopable).get();
  if (!wanted) return;
  if (wanted->is_playing()) return;
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  Utilities::PlaySFX(wanted, wanted->clip_ref(), state->MusicSoundLevel, true);
  if (other) other->stop();
}

}  // namespace game
