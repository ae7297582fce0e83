/*
 * Plays the game's sounds through a few audio channels and keeps the right background loop
 * running. Most one-shot effects share the channel on this object, while spoken instructions,
 * object names and celebrations go to channels assigned in content. Both routes take their volume
 * from GameState and end in Utilities::play_effects, and a missing clip or GameState makes the
 * request silent. Each update also checks which loop suits the active scene. The sound switch and
 * the music switch work by muting, so they leave playback itself alone.
 */
#include "game/audio/sound_manager.h"

#include "game/state/single_instance.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/audio/spoken_language.h"
#include "game/state/game_state.h"
#include "game/state/utilities.h"

namespace game {

// The quoted names are the ones content refers to, and several differ from the members they bind,
// such as "BackgroundSoundOf" for background_sound_off. A member can be renamed freely, but a
// changed string breaks the content that uses it.
void SoundManager::describe(engine::TypeBuilder<SoundManager>& t) {
  t.field("inGameLoopAudioSource", &SoundManager::in_game_loop_audio_source)
      .field("isSound", &SoundManager::is_sound)
      .field("LatterNameSource", &SoundManager::letter_name_source)
      .field("CelebrationAudioSource", &SoundManager::celebration_audio_source)
      .field("ObjectName", &SoundManager::object_name)
      .field("BubbleBackgroundLoopable", &SoundManager::bubble_background_loopable)
      .field("seaBackgroundLoopable", &SoundManager::sea_background_loopable)
      .field("buttonClickSound", &SoundManager::button_click_sound)
      .field("CrapInSound", &SoundManager::crab_in_sound)
      .field("CrapoutSound", &SoundManager::crab_out_sound)
      .field("PickItemSound", &SoundManager::pick_item_sound)
      .field("ItemWrongPlaceSound", &SoundManager::item_wrong_place_sound)
      .field("GreatYouDidItSound", &SoundManager::great_you_did_it_sound)
      .field("MatchTheLatterWithShape", &SoundManager::match_the_letter_with_shape)
      .field("BuildTheAnimalSound", &SoundManager::build_the_animal_sound)
      .field("PlaySelectionSound", &SoundManager::play_selection_sound)
      .field("swipeBtnSound", &SoundManager::swipe_button_sound)
      .field("GreatYouDidItSound_ar", &SoundManager::great_you_did_it_sound_arabic)
      .field("MatchTheLatterWithShape_ar", &SoundManager::match_the_letter_with_shape_arabic)
      .field("BuildTheAnimalSound_ar", &SoundManager::build_the_animal_sound_arabic);
  t.operation("PlayButtonClickSound", &SoundManager::play_button_click_sound)
      .operation("PlayBackGroundSound", &SoundManager::play_background_sound)
      .operation("PlayswipeBtnSound", &SoundManager::play_swipe_button_sound)
      .operation("PlaySelectionbtnSound", &SoundManager::play_selection_button_sound)
      .operation("PlayGreatYouDidSound", &SoundManager::play_great_you_did_sound)
      .operation("PlayMatchTheLatterWithShapeSound", &SoundManager::play_match_the_letter_with_shape_sound)
      .operation("PlayCrapInSound", &SoundManager::play_crab_in_sound)
      .operation("PlayCrapOutSound", &SoundManager::play_crab_out_sound)
      .operation("PlayPickItemSound", &SoundManager::play_pick_item_sound)
      .operation("PlayItemWrongPlaceSound", &SoundManager::play_item_wrong_place_sound)
      .operation("PlayBuildTheAnimalSound", &SoundManager::play_build_the_animal_sound)
      .operation("StopSound", &SoundManager::stop_sound)
      .operation("StopInGameLoop", &SoundManager::stop_in_game_loop)
      .operation("BackgroundSoundOf", &SoundManager::background_sound_off)
      .operation("BackgroundSoundOn", &SoundManager::background_sound_on)
      .operation("MuteSound", &SoundManager::mute_sound)
      .operation("UnMuteSound", &SoundManager::unmute_sound)
      .operation("BackGroundSoundSwitch", &SoundManager::background_sound_switch);
}

// Replaces whatever the channel held. Loop and volume are set on every call, so a looping sound
// played earlier does not make the next one loop. A null channel is ignored.
void Utilities::play_effects(engine::Ref<engine::AudioChannel> source, engine::AssetRef<engine::AudioClip> clip,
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
  if (!claim_single_instance(instance, this)) return;
  // Reached only by the copy that won the claim, so a losing copy is not carried into the next
  // scene.
  object().keep_across_loads();
}

void SoundManager::start() {
  engine::AudioChannel* own = own_channel();
  if (!own) return;
  // Mute is applied before play, so a switch that starts off lets nothing be heard.
  own->set_mute(!is_sound);
  if (!own->is_playing()) own->play();
}

// Polling each frame means a scene change needs no notification to swap the loops.
void SoundManager::update() { background_sound_switch(); }

engine::AudioChannel* SoundManager::own_channel() const { return object().get_component<engine::AudioChannel>(); }

// Everything played here shares one channel, so a new sound takes the place of the previous one.
// music_volume picks which of the two GameState levels applies.
void SoundManager::play_own(const Clip& clip, bool music_volume, bool loop) {
  if (!clip.get()) return;
  GameState* state = GameState::instance.get();
  if (!state) return;
  Utilities::play_effects(own_channel(), clip, music_volume ? state->music_sound_level : state->effects_sound_level,
                          loop);
}

// Uses a separate channel, so speech does not replace an effect on this object's own channel. It
// plays once, at the effects level.
void SoundManager::play_on(const Channel& channel, const Clip& clip) {
  if (!clip.get()) return;
  GameState* state = GameState::instance.get();
  if (!state) return;
  Utilities::play_effects(channel, clip, state->effects_sound_level, false);
}

void SoundManager::play_button_click_sound() { play_own(button_click_sound, false, false); }

// Lets other code click without holding a reference; it does nothing while no instance exists.
void play_click() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->play_button_click_sound();
}
void SoundManager::play_background_sound() { play_own(button_click_sound, true, false); }
void SoundManager::play_swipe_button_sound() { play_own(swipe_button_sound, false, false); }
void SoundManager::play_selection_button_sound() { play_own(play_selection_sound, false, false); }
void SoundManager::play_great_you_did_sound() { play_own(great_you_did_it(), false, false); }
void SoundManager::play_match_the_letter_with_shape_sound() {
  play_own(match_the_letter_with_shape_clip(), false, false);
}
// The crab sounds loop, so they last until stop_sound or until another sound takes over the own
// channel.
void SoundManager::play_crab_in_sound() { play_own(crab_in_sound, false, true); }
void SoundManager::play_crab_out_sound() { play_own(crab_out_sound, false, true); }
void SoundManager::play_pick_item_sound() { play_own(pick_item_sound, false, false); }
void SoundManager::play_item_wrong_place_sound() { play_own(item_wrong_place_sound, false, false); }

void SoundManager::play_build_the_animal_sound() { play_on(letter_name_source, build_the_animal()); }
// Same clip as play_match_the_letter_with_shape_sound, but on the letter name channel, leaving the
// own channel undisturbed.
void SoundManager::play_choice_instruction() { play_on(letter_name_source, match_the_letter_with_shape_clip()); }

// The language choice is made at each call rather than stored. The result refers to a member of
// this object, so it must not outlive it.
const SoundManager::Clip& SoundManager::great_you_did_it() const {
  return spoken(great_you_did_it_sound, great_you_did_it_sound_arabic);
}
const SoundManager::Clip& SoundManager::match_the_letter_with_shape_clip() const {
  return spoken(match_the_letter_with_shape, match_the_letter_with_shape_arabic);
}
const SoundManager::Clip& SoundManager::build_the_animal() const {
  return spoken(build_the_animal_sound, build_the_animal_sound_arabic);
}
void SoundManager::play_letter_start_sound(Clip LetterClip) { play_on(letter_name_source, LetterClip); }
void SoundManager::player_object_name_sound(Clip clip) { play_on(object_name, clip); }
void SoundManager::play_celebration_sound(Clip LetterClip) { play_on(celebration_audio_source, LetterClip); }

// Stops only the own channel; speech, celebrations and background loops carry on.
void SoundManager::stop_sound() {
  if (engine::AudioChannel* own = own_channel()) own->stop();
}

void SoundManager::stop_in_game_loop() {
  if (engine::AudioChannel* loop = in_game_loop_audio_source.get()) loop->stop();
}

// Mutes instead of stopping, because background_sound_switch would start a stopped loop again on
// the next update.
void SoundManager::background_sound_off() {
  if (auto* sea = sea_background_loopable.get()) sea->set_mute(true);
  if (auto* bubble = bubble_background_loopable.get()) bubble->set_mute(true);
}

void SoundManager::background_sound_on() {
  if (auto* sea = sea_background_loopable.get()) sea->set_mute(false);
  if (auto* bubble = bubble_background_loopable.get()) bubble->set_mute(false);
}

void SoundManager::mute_sound() { set_sound_switch(false); }
void SoundManager::unmute_sound() { set_sound_switch(true); }

// Records the switch in is_sound, which start() reads for the first mute, then applies it to the
// own channel and the effect children.
void SoundManager::set_sound_switch(bool on) {
  is_sound = on;
  if (engine::AudioChannel* own = own_channel()) own->set_mute(!on);
  // The last two children are the background loops, which belong to the
  // music switch; a child without a channel has nothing to mute.
  const int effect_children = static_cast<int>(object().child_count()) - 2;
  // With 6 children this covers indices 0 to 3. With one child the limit is -1 and nothing runs;
  // the cast to int before subtracting 2 keeps it from wrapping to a huge unsigned value.
  for (int i = 0; i < effect_children; ++i) {
    engine::Object* child = object().child(static_cast<std::size_t>(i));
    if (!child) continue;
    if (auto* channel = child->get_component<engine::AudioChannel>()) channel->set_mute(!on);
  }
}

// Picks the sea loop from kFirstPuzzleScene onwards, that scene included, and the bubble loop for
// lower indices. It is called every frame, so it must be cheap and harmless to repeat.
void SoundManager::background_sound_switch() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  const bool puzzles = e->scenes().active_index() >= kFirstPuzzleScene;
  engine::AudioChannel* wanted = (puzzles ? sea_background_loopable : bubble_background_loopable).get();
  engine::AudioChannel* other = (puzzles ? bubble_background_loopable : sea_background_loopable).get();
  if (!wanted) return;
  // The usual case: the right loop is already running and must not restart from its beginning. The
  // volume is therefore read only when a loop starts, and a later change of music_sound_level does
  // not reach it from here.
  if (wanted->is_playing()) return;
  GameState* state = GameState::instance.get();
  if (!state) return;
  // The channel gets its own clip back; what this call adds is the music volume, looping and the
  // start.
  Utilities::play_effects(wanted, wanted->clip_ref(), state->music_sound_level, true);
  // Stopped only after the new loop has started. If GameState was missing above, the old loop
  // keeps playing and the next update tries again.
  if (other) other->stop();
}

}  // namespace game
