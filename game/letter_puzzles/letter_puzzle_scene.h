#pragma once
// The controller of the scene of puzzles 1 and 2. It sits on the object
// tagged "MainCamera", places the selected letter's board on the canvas when
// the scene starts, holds the per-letter clips and sprites and the scene's
// buttons and effects that the board reads, and moves on to the picture
// puzzles, the next letter or the letter selection.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/audio_clip.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LetterPuzzleScene : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;
  using Clips = std::vector<Clip>;

  static void describe(engine::TypeBuilder<LetterPuzzleScene>& t);

  // The board template of a letter is this path followed by its ordinal.
  static constexpr const char* kBoardPathPrefix = "AnimalPrefabs/AlphabetPiecepanal";
  // "AnimalPrefabs/AlphabetPiecepanal7" for ordinal 7.
  static std::string board_path(int ordinal);
  // The last letter: past it, play returns to the selection.
  static constexpr int kLetterCount = 28;

  // Per letter, indexed by ordinal - 1 (letter_names and colored_letter also by
  // a piece's 0-based letter index).
  Clips first_puzzle_complete;
  Clips letter_names;
  Clips letter_put_celebration_sound;  // pool
  Clips complete_puzzle_letter_sound;  // pool
  Clips animal_anim_sound;             // entries may be empty
  Clips animal_name_sound;
  // Pieces released onto their slot in the current stage.
  std::int32_t letter_piece_put_count = 0;
  engine::ObjectRef next_stage_button;
  std::vector<engine::AssetRef<engine::Sprite>> colored_letter;
  engine::ObjectRef parent_canvas;
  Clip instructions_clip;
  Clip instructions_clip_2;
  Clip complete_puzzle_animal_sound;
  // The same spoken clips in Arabic, played instead when Arabic is chosen
  // (see spoken_language.h). The letter's and the animal's names are Arabic
  // in both languages: they are what the child learns.
  Clips first_puzzle_complete_arabic;
  Clips letter_put_celebration_sound_arabic;
  Clips complete_puzzle_letter_sound_arabic;
  Clips animal_anim_sound_arabic;
  Clip instructions_clip_arabic;
  Clip instructions_clip_2_arabic;
  Clip complete_puzzle_animal_sound_arabic;
  engine::ObjectRef particle_1;
  engine::ObjectRef particle_2;
  engine::ObjectRef particle_3;
  engine::ObjectRef animal_anim_play_button;
  engine::ObjectRef next_button_2;
  engine::Ref<engine::Button> letter_sound_play_button;

  void next_stage_caller();
  void next_puzzle_2_button_active();
  void letter_puzzle_sound_play_at_end();
  void show_next_stage_buttons();
  void next_scene_fun();
  void selection_scene();
  void anim_play_again_fun();

  void start() override;

 private:
  void place_board();
};

}  // namespace game
