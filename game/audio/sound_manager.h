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
  inline static engine::Ref<SoundManager> instance;

  Channel in_game_loop_audio_source;
  // Sound switch: true while effects are audible.
  bool is_sound = true;
  Channel letter_name_source;
  Channel celebration_audio_source;
  Channel object_name;
  Channel bubble_background_loopable;
  Channel sea_background_loopable;
  Clip button_click_sound;
  Clip crab_in_sound;
  Clip crab_out_sound;
  Clip pick_item_sound;
  Clip item_wrong_place_sound;
  Clip great_you_did_it_sound;
  Clip match_the_letter_with_shape;
  Clip build_the_animal_sound;
  Clip play_selection_sound;
  Clip swipe_button_sound;
  // The three spoken clips above in Arabic, played instead when Arabic is
  // chosen (see spoken_language.h).
  Clip great_you_did_it_sound_arabic;
  Clip match_the_letter_with_shape_arabic;
  Clip build_the_animal_sound_arabic;

  // The spoken clips in the chosen language, at the moment of asking.
  const Clip& great_you_did_it() const;
  const Clip& match_the_letter_with_shape_clip() const;
  const Clip& build_the_animal() const;

  // Scenes below this build index are the menus (bubble loop); from it on
  // the puzzles (sea loop).
  static constexpr int kFirstPuzzleScene = 3;

  // Own channel, effects volume unless noted.
  void play_button_click_sound();
  void play_background_sound();  // the click, at the music volume
  void play_swipe_button_sound();
  void play_selection_button_sound();
  void play_great_you_did_sound();
  void play_match_the_letter_with_shape_sound();
  void play_crab_in_sound();   // loops
  void play_crab_out_sound();  // loops
  void play_pick_item_sound();
  void play_item_wrong_place_sound();
  // Voice channel.
  void play_build_the_animal_sound();
  // The letter choice's instruction, on the voice channel so that the first
  // pick's effect does not cut it off.
  void play_choice_instruction();
  void play_letter_start_sound(Clip LetterClip);
  // Object-name and celebration channels.
  void player_object_name_sound(Clip clip);
  void play_celebration_sound(Clip LetterClip);

  void stop_sound();         // own channel, e.g. the crab walking loop
  void stop_in_game_loop();  // in_game_loop_audio_source
  // Music switch: mute / unmute both background loops.
  void background_sound_off();
  void background_sound_on();
  // Sound switch: the own channel and every child but the last two.
  void mute_sound();
  void unmute_sound();
  // Starts the active scene's loop when it is not playing, stopping the other.
  void background_sound_switch();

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
