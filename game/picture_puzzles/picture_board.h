#pragma once
// The picture board of one letter: puzzle 3 (crabs carry pictures in) and
// puzzle 4 (the water layers move aside and show the places). It runs both
// openings, takes the drag handlers' reports, flies accepted pictures onto
// their places, and plays each puzzle's close: naming the pictures, saving
// the progress and showing the controller's stage buttons.
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "engine/media/audio_clip.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/box_collider.h"
#include "game/puzzle_boards/board_parts.h"

namespace game {

class PicturePuzzleScene;

class PictureBoard : public PuzzleBoard<PictureBoard> {
 public:
  static void describe(engine::TypeBuilder<PictureBoard>& t);

  // Found on the object tagged "MainCamera" when the board starts.
  engine::Ref<PicturePuzzleScene> puzzle_scene;

  // Set in the board's template.
  engine::ObjectRef alphabet_piece;    // puzzle 3's group
  engine::ObjectRef alphabet_piece_1;  // puzzle 4's group
  engine::ObjectRef crab_hold_rect;    // carries the crabs in and out
  std::vector<Crab> carrier_crabs;
  std::vector<engine::Ref<engine::BoxCollider>> first_letter_boxes_collider;  // entry i with crab i
  std::vector<engine::ObjectRef> picture_place;                               // puzzle 3's places
  std::vector<Clip> picture_placed_name_audio;                                // entry i names place i
  std::vector<engine::ObjectRef> piece_place_transform;                       // puzzle 4's places
  std::vector<Clip> piece_place_audio;                                        // entry i names place i
  engine::ObjectRef drag_piece_hold_water_layer;
  engine::ObjectRef water_anim_bottom;

  // Working list for mixing the crabs' positions.
  std::vector<engine::Vec2> crab_pos_rect;

  // Stage numbers carried by the pictures' drag handlers.
  static constexpr int kPuzzle3Stage = 1;
  static constexpr int kPuzzle4Stage = 2;
  // Water layers of puzzle 4's opening (local vertical positions).
  static constexpr float kWaterAsideY = 901;
  static constexpr float kWaterBackY = -30;
  static constexpr float kWaterMoveSeconds = 1;

  void start() override;

  // Openings.
  engine::Sequence game_start();
  engine::Sequence game_start_2();
  void next_stage_click_function();
  void crab_in_done();
  void crab_out_complete();
  // Ends of the puzzles: the controller's stage buttons.
  void next_animal_caller_1();
  void next_animal_caller();
  // The letter is finished: its reward card, when the scene has one.
  static void show_reward(int ordinal);

  // Reports of the pictures' drag handlers.
  void drag_caller_down_piece(int stage);
  void drag_caller_not_place_piece(int stage, Crab crab_expressions);
  void drag_caller_piece(engine::ObjectRef PiecePos, engine::ObjectRef TargetPos, int stage, Crab crab_expressions,
                         engine::ObjectRef DarPieces);
  // Flies a picture onto its place, lands it and, when its puzzle is
  // complete, plays the puzzle's close.
  engine::Sequence move_over_speed(engine::ObjectRef PiecePos, engine::ObjectRef end, float speed,
                                   Crab crab_expressions, int stage, engine::ObjectRef NextPiece);

 private:
  engine::Sequence close_puzzle_3(Clip celebration);
  engine::Sequence close_puzzle_4();
  // Plays a random celebration clip; false when there is none to play.
  bool play_celebration(Clip& chosen);
  void save_progress(int puzzle);

  // Set when puzzle 3's close begins; later landings of puzzle 3 leave it alone.
  bool puzzle_3_closing_ = false;
};

}  // namespace game
