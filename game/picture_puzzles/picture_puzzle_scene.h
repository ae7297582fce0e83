#pragma once
// The scene controller of puzzles 3 and 4: places the selected letter's
// picture board on the canvas, holds the scene-wide clips and objects the
// board reads, and handles the scene's three buttons. Lives on the object
// tagged "MainCamera", where the board looks for it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/audio_clip.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PicturePuzzleScene : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PicturePuzzleScene>& t);

  // The picture board of a letter is this path followed by its ordinal.
  static constexpr const char* kBoardPathPrefix = "AnimalPrefabs2/AlphabetPiecepanal";
  // "AnimalPrefabs2/AlphabetPiecepanal5" for ordinal 5: decimal, no leading zeros.
  static std::string board_path(int ordinal);
  // Past the last letter, play goes back to the selection.
  static constexpr int kLetterCount = 28;

  // One of these plays at random as each picture lands.
  std::vector<engine::AssetRef<engine::AudioClip>> letter_put_celebration_sound;
  // Accepted drops of the running puzzle; the board raises it and resets it.
  std::int32_t letter_piece_put_count = 0;
  engine::ObjectRef next_stage_button;    // on to puzzle 4
  engine::ObjectRef next_stage_button_2;  // on to the next letter
  engine::ObjectRef parent_canvas;        // where the board goes
  engine::ObjectRef second_bg;            // background of puzzle 4
  engine::ObjectRef particle_1;
  engine::ObjectRef particle_2;
  engine::AssetRef<engine::AudioClip> puzzle_3_introduction;
  engine::AssetRef<engine::AudioClip> puzzle_4_introduction;
  // The same in Arabic, played instead when Arabic is chosen (see spoken_language.h).
  std::vector<engine::AssetRef<engine::AudioClip>> letter_put_celebration_sound_arabic;
  engine::AssetRef<engine::AudioClip> puzzle_3_introduction_arabic;
  engine::AssetRef<engine::AudioClip> puzzle_4_introduction_arabic;

  void start() override;

  // Button handlers.
  void next_stage_caller();
  void next_level_load();
  void selection_scene();

 private:
  void place_board();
};

}  // namespace game
