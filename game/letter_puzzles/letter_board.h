#pragma once
// The letter board of one letter: three stages on one panel. Crabs carry the
// pieces of the letter in (stage 1), then three whole letters of which the
// child picks the right one (stage 2), then the pieces of the letter's
// animal (stage 3). The board opens each stage, takes the drag handlers'
// reports, flies accepted pieces onto their slots and plays each stage's
// close: crab reactions, the walk-out, celebrations and the saved progress.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "engine/media/audio_clip.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "game/puzzle_boards/board_parts.h"

namespace game {

class LetterPuzzleScene;

class LetterBoard : public PuzzleBoard<LetterBoard> {
 public:
  static void describe(engine::TypeBuilder<LetterBoard>& t);

  // Set in the board's template.
  engine::ObjectRef full_piece;                       // the letter's outline of stage 1
  engine::ObjectRef colored_piece;                    // the whole letter in colour
  engine::ObjectRef crab_hold_rect;                   // crab holder of stage 1
  std::vector<Crab> carrier_crabs;                    // crabs of stage 1
  std::vector<Crab> choice_crabs;                     // crabs of stage 2
  std::vector<Collider> first_letter_boxes_collider;  // stage 1 pieces, entry i with crab i
  std::vector<Collider> full_letter_boxes_collider;   // stage 2 candidates; entry 2 is the right letter
  engine::ObjectRef alphabet_small_letter;            // outline shown during stage 2
  engine::ObjectRef alphabet_with_color;              // coloured letter once the right one landed
  engine::ObjectRef crab_hold_rect_full_letter;       // crab holder of stage 2, three crabs
  engine::ObjectRef animal_piece;                     // the animal's outline, one child per piece
  engine::ObjectRef crab_animal_hold;                 // crab holder of stage 3; child 1 of each crab is its piece
  std::vector<engine::Vec2> crab_pos_rect;            // working list for mixing crab positions
  engine::ObjectRef animal_anim;                      // animated animal; may be empty
  engine::ObjectRef letter_name_label;                // name label of stage 3
  std::vector<Crab> animal_crabs;                     // gathered from crab_animal_hold

  // Stage numbers carried by the pieces' drag handlers.
  static constexpr int kLetterBuilding = 1;
  static constexpr int kLetterChoice = 2;
  static constexpr int kAnimal = 3;
  // Candidates of stage 2: two decoys, then the right letter.
  static constexpr int kCandidateCount = 3;
  static constexpr int kRightCandidate = 2;
  // Pieces that complete stage 1 and stage 2.
  static constexpr int kLetterPieces = 3;
  static constexpr int kChoicePieces = 1;

  static constexpr float kChoiceWalkInDelay = 0.2f;

  void start() override;

  // Set-up and openings of the stages.
  void next_stage_click_function();
  void next_animal_caller();
  engine::Sequence game_start();
  engine::Sequence game_start_2();
  engine::Sequence game_start_3();
  // Walk-in completions: the crabs have arrived, their pieces become draggable.
  void crab_in_done();
  void crab_in_done_2();
  void crab_in_done_3();
  // Walk-out completions of stages 1 and 2.
  void crab_out_complete();
  void crab_out_complete_2();

  // The coloured letter's animation while its name is spoken.
  void puzzle_one_letter_sound(engine::Ref<engine::Button> puzzleOnePlayBnt);
  void is_animation_completed();
  // Replays the animated animal; the replay button comes back after it.
  void anim_play_again_fun();
  void anim_button_active();
  void scale_down();

  // Reports of the pieces' drag handlers.
  void drag_caller_down_piece(int stage);
  void drag_caller_not_place_piece(int stage, Crab crab_expressions, int letterIndex, bool IsPieceNotNull);
  void drag_caller_piece(engine::ObjectRef PiecePos, engine::ObjectRef TargetPos, int stage, Crab crab_expressions,
                         engine::ObjectRef NextPiece, int letterIndex);
  // Flies a piece onto its slot, lands it and, when it completes its stage,
  // plays the stage's close. Arguments are taken by value: they live in the
  // sequence for as long as it runs.
  engine::Sequence move_over_speed(engine::ObjectRef PiecePos, engine::ObjectRef end, float speed,
                                   Crab crab_expressions, int stage, engine::ObjectRef NextPiece, int LetterIndex);

  // Read-only views for the scene's other code and for tests.
  const std::vector<engine::ObjectRef>& placed_pieces() const { return place_pieces; }
  const std::vector<std::int32_t>& drawn_letters() const { return random_integer; }
  int animal_piece_count() const { return animal_piece_child_count; }
  // Flights of a stage still on their way to their slots.
  int flights_in_air(int stage) const;
  // True once the close of a stage has begun (until that stage is set up again).
  bool stage_closing(int stage) const;

 private:
  friend class FlightInAir;

  // Landings, one per stage: the slot is filled, and the piece that
  // completes its stage starts the stage's close.
  void land_letter_piece(engine::Object& piece, engine::Object& slot, Crab carrier);
  void land_choice_letter(engine::Object& piece, engine::Object& slot, Crab carrier, int letter);
  void land_animal_piece(engine::Object& piece, engine::Object& slot, Crab carrier, engine::ObjectRef next);
  // True when this landing completes the stage: every piece counted for it
  // has been released, none is still in the air, and no close has begun.
  // Marks the close as begun, so overlapping flights run it once.
  bool completes(int stage, int pieces);
  // One of the scene's cheers for a piece put in its place, drawn at random
  // and played; nothing, and nothing drawn, without the scene or the sound
  // manager.
  std::optional<Clip> cheer();

  // Stage closes, timed from the landing that completes the stage.
  engine::Sequence close_letter_building(Clip landing_clip);
  engine::Sequence close_letter_choice(Crab carrier, Clip name_clip);
  engine::Sequence close_animal(Crab carrier);

  // Stage 1..3 as an index into the per-stage state; -1 for any other.
  static int stage_slot(int stage);
  void hide_placed_pieces();
  void save_progress(int puzzle, int value);

  engine::Ref<game::LetterPuzzleScene> puzzle_scene;
  std::vector<engine::ObjectRef> place_pieces;  // slots filled in the current stage
  std::vector<std::int32_t> random_integer;     // letters drawn for stage 2
  std::int32_t animal_piece_child_count = 0;
  engine::Ref<engine::Button> click_button;

  // Per stage: flights under way, and whether the close has begun, so that
  // overlapping flights close a stage once.
  std::array<int, 3> flights_in_air_{0, 0, 0};
  std::array<bool, 3> closing_{false, false, false};
};

}  // namespace game
