#pragma once
// The letter board of one letter: three stages on one panel. Crabs carry the
// pieces of the letter in (stage 1), then three whole letters of which the
// child picks the right one (stage 2), then the pieces of the letter's
// animal (stage 3). The board opens each stage, takes the drag handlers'
// reports, flies accepted pieces onto their slots and plays each stage's
// close: crab reactions, the walk-out, celebrations and the saved progress.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/media/audio_clip.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"

namespace engine {
template <class T>
class TypeBuilder;
class Object;
}  // namespace engine

namespace game {

class GamePlayScritps;
class SelfAnimcontroller;

class AlphabetPiecesScritps : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;
  using Crab = engine::Ref<SelfAnimcontroller>;
  using Collider = engine::Ref<engine::BoxCollider>;

  static void describe(engine::TypeBuilder<AlphabetPiecesScritps>& t);

  // The live board of the scene; empty until one is created.
  inline static engine::Ref<AlphabetPiecesScritps> Instance;

  // Set in the board's template.
  engine::ObjectRef fullPiece;    // the letter's outline of stage 1
  engine::ObjectRef ColoredPiece; // the whole letter in colour
  engine::ObjectRef CrabHoldRect; // crab holder of stage 1
  std::vector<Crab> CrapAnimSelfAnim;   // crabs of stage 1
  std::vector<Crab> CrapAnimSelfAnim2;  // crabs of stage 2
  std::vector<Collider> FirstLatterBoxesCollider;  // stage 1 pieces, entry i with crab i
  std::vector<Collider> FullLatterBoxesCollider;   // stage 2 candidates; entry 2 is the right letter
  engine::ObjectRef alphabetSmallLatter;   // outline shown during stage 2
  engine::ObjectRef AlphabetWithColor;     // coloured letter once the right one landed
  engine::ObjectRef CrabHoldRectFullLatter;  // crab holder of stage 2, three crabs
  engine::ObjectRef AnimalPiece;     // the animal's outline, one child per piece
  engine::ObjectRef CrabAnimalHold;  // crab holder of stage 3; child 1 of each crab is its piece
  std::vector<engine::Vec2> CrabPosRect;  // working list for mixing crab positions
  engine::ObjectRef AnimalAnim;  // animated animal; may be empty
  engine::ObjectRef Lattername;  // name label of stage 3
  std::vector<Crab> CrapAnimSelfAnim3Animal;  // gathered from CrabAnimalHold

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

  // Crab holders: where they walk to, where they leave to, and how long each takes.
  static constexpr engine::Vec2 kCrabsInPosition{0, -245};
  static constexpr engine::Vec2 kCrabsOutPosition{2470, -245};
  static constexpr float kCrabWalkSeconds = 2;
  static constexpr float kChoiceWalkInDelay = 0.2f;
  // Canvas units per second of an accepted piece, for position and size.
  static constexpr float kFlightSpeed = 2500;

  void awake() override;
  void start() override;

  // Set-up and openings of the stages.
  void NextStageClickFunction();
  void NextAnimalCaller();
  engine::Sequence GameStart();
  engine::Sequence GameStart2();
  engine::Sequence GameStart3();
  // Walk-in completions: the crabs have arrived, their pieces become draggable.
  void CrapInDone();
  void CrapInDone2();
  void CrapInDone3();
  // Walk-out completions of stages 1 and 2.
  void CarpOutComplete();
  void CarpOutComplete2();

  // The coloured letter's animation while its name is spoken.
  void PuzzleOneLatterSound(engine::Ref<engine::Button> puzzleOnePlayBnt);
  void IsAnimationCompleted();
  // Replays the animated animal; the replay button comes back after it.
  void AnimPlayAgainFun();
  void AnimButtonActive();
  void ScaleDOwn();

  // Reports of the pieces' drag handlers.
  void DragCallerDownPiece(int stage);
  void DragCallerNotPlacePiece(int stage, Crab selfAnimcontroller, int latterIndux, bool IsPieceNotNull);
  void DragCallerPiece(engine::ObjectRef PiecePos, engine::ObjectRef TargetPos, int stage, Crab selfAnimcontroller,
                       engine::ObjectRef NextPiece, int latterIndux);
  // Flies a piece onto its slot, lands it and, when it completes its stage,
  // plays the stage's close. Arguments are taken by value: they live in the
  // sequence for as long as it runs.
  engine::Sequence MoveOverSpeed(engine::ObjectRef PiecePos, engine::ObjectRef end, float speed,
                                 Crab selfAnimcontroller, int stage, engine::ObjectRef NextPiece, int LatterIndux);

  // Read-only views for the scene's other code and for tests.
  const std::vector<engine::ObjectRef>& placed_pieces() const { return PlacePieces; }
  const std::vector<std::int32_t>& drawn_letters() const { return RandomInterger; }
  int animal_piece_count() const { return IntAnimalPiceChildCount; }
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

  // Stage closes, timed from the landing that completes the stage.
  engine::Sequence close_letter_building(Clip landing_clip);
  engine::Sequence close_letter_choice(Crab carrier, Clip name_clip);
  engine::Sequence close_animal(Crab carrier);

  // Stage 1..3 as an index into the per-stage state; -1 for any other.
  static int stage_slot(int stage);
  void shuffle_crabs(engine::Object& holder);
  // Walk the crabs in or out with the walking sound; false when a crab or
  // the sound manager is missing. `left` may be null (the animal's walk-out).
  bool walk_in(engine::Object& holder, const std::vector<Crab>& crabs, void (AlphabetPiecesScritps::*arrived)());
  bool walk_out(engine::Object& holder, const std::vector<Crab>& crabs, void (AlphabetPiecesScritps::*left)());
  void hide_placed_pieces();
  void save_progress(int puzzle, int value);

  engine::Ref<game::GamePlayScritps> GamePlayScritps;
  std::vector<engine::ObjectRef> PlacePieces;  // slots filled in the current stage
  std::vector<std::int32_t> RandomInterger;    // letters drawn for stage 2
  std::int32_t IntAnimalPiceChildCount = 0;
  engine::Ref<engine::Button> clickBtn;

  // Per stage: flights under way, and whether the close has begun, so that
  // overlapping flights close a stage once.
  std::array<int, 3> flights_in_air_{0, 0, 0};
  std::array<bool, 3> closing_{false, false, false};
};

}  // namespace game
