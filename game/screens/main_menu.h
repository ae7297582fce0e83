#pragma once
// The main menu: play, the language, the music and sound switches, the
// puzzles crossed out for this run, the information, settings and privacy
// screens, the two links, and erasing progress (the back key is the scene's BackKey).
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_clip.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/screens/main_menu_records.h"
#include "game/state/game_state.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class MainMenu : public engine::Component {
 public:
  using SpriteRef = engine::AssetRef<engine::Sprite>;
  using ImageRef = engine::Ref<engine::Image>;

  static void describe(engine::TypeBuilder<MainMenu>& t);

  // Music switch: sprites (highlighted and dark) and the two buttons' images.
  SpriteRef sprite_on_bg;
  SpriteRef sprite_on_bg_dark;
  SpriteRef sprite_off_bg;
  SpriteRef sprite_off_bg_dark;
  ImageRef sound_button_bg_on;
  ImageRef sound_button_bg_off;
  // Sound switch, the same.
  SpriteRef sprite_on;
  SpriteRef sprite_on_dark;
  SpriteRef sprite_off;
  SpriteRef sprite_off_dark;
  ImageRef sound_button_on;
  ImageRef sound_button_off;
  engine::ObjectRef info_screen;
  engine::ObjectRef setting_screen;
  engine::AssetRef<engine::AudioClip> play_english;
  engine::AssetRef<engine::AudioClip> play_arabic;
  std::vector<engine::Ref<engine::AnimationStateMachine>> anim_played_speed;
  // Cross marks over the puzzle icons: entry k-1 for puzzle k.
  std::vector<engine::ObjectRef> cross_obj;
  engine::ObjectRef privacy_policy_panel;
  // Filled from the app settings when the menu is created (see awake).
  std::string open_url;
  std::string follow_us_url;
  std::vector<LanguageImage> language_images;
  std::vector<LanguageObjects> language_objects;

  // Saved values of "Language", "bgSoundOff" and "sound_off".
  static constexpr int kArabic = 1;
  static constexpr int kEnglish = 2;
  static constexpr int kSwitchedOff = 1;
  static constexpr int kSwitchedOn = 2;
  // Random playback speeds of the menu's characters, both ends included.
  static constexpr float kMinAnimSpeed = 0.25f;
  static constexpr float kMaxAnimSpeed = 1.0f;

  void game_play_load();
  void language_switch();
  void music_off();
  void music_on();
  void sound_off();
  void sound_on();
  void setting_button();
  void info_button();
  void privacy_policy_panel_open();
  void main_menu_button();
  void open_url_link();
  void follow_us();
  void erase_game_progress();
  void toggle_first_puzzle_cross();
  void toggle_second_puzzle_cross();
  void toggle_third_puzzle_cross();
  void toggle_fourth_puzzle_cross();
  // The menu's voice: the English clip, then the Arabic one.
  engine::Sequence start_play_sound();

  void awake() override;
  void start() override;

 private:
  void show_english();
  void show_arabic();
  void show_music_off();
  void show_music_on();
  void show_sound_off();
  void show_sound_on();
  // Crosses puzzle `puzzle` (1..4) out or back in; `crossed` names its flag.
  void toggle_cross(int puzzle, bool GameState::*crossed);
  void show_crosses();
};

}  // namespace game
