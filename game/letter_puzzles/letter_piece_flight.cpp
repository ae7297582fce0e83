// The drag handlers' reports to the letter board, the flight of an accepted
// piece onto its slot, and the landing in each stage.
#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/characters/self_animcontroller.h"
#include "game/letter_puzzles/alphabet_pieces_scritps.h"
#include "game/letter_puzzles/drag.h"
#include "game/letter_puzzles/game_play_scritps.h"
#include "game/letter_puzzles/letter_board_actions.h"
#include "game/state/game_manager.h"

namespace game {

namespace {

// A piece this close to its flight target (squared canvas units) has arrived.
constexpr float kArrivedSquaredDistance = 1e-10f;

}  // namespace

// Counts a flight as in the air for as long as it has not landed; a flight
// that ends early (its piece or slot gone) stops counting when it ends.
class FlightInAir {
 public:
  FlightInAir(AlphabetPiecesScritps& board, int slot) : board_(&board), slot_(static_cast<std::size_t>(slot)) {
    ++board.flights_in_air_[slot_];
  }
  ~FlightInAir() { landed(); }
  FlightInAir(const FlightInAir&) = delete;
  FlightInAir& operator=(const FlightInAir&) = delete;

  void landed() {
    if (done_) return;
    done_ = true;
    if (AlphabetPiecesScritps* board = board_.get()) --board->flights_in_air_[slot_];
  }

 private:
  engine::Ref<AlphabetPiecesScritps> board_;
  std::size_t slot_;
  bool done_ = false;
};

// ---- reports ----

void AlphabetPiecesScritps::DragCallerDownPiece(int stage) {
  if (stage_slot(stage) < 0) return;
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  sound->PlayPickItemSound();
  if (stage != kLetterBuilding) return;
  // A piece of the letter says the letter's name as it is lifted.
  game::GamePlayScritps* controller = GamePlayScritps.get();
  GameManager* state = GameManager::Instance.get();
  if (!controller || !state) return;
  sound->PlayLatterStartSound(letter_board::entry_of(controller->LatterName, state->LatterClickIndux - 1));
}

void AlphabetPiecesScritps::DragCallerNotPlacePiece(int stage, Crab selfAnimcontroller, int latterIndux,
                                                   bool IsPieceNotNull) {
  if (stage_slot(stage) < 0) return;
  SelfAnimcontroller* crab = selfAnimcontroller.get();
  if (!crab) return;
  // A decoy let go of makes its crab bob; every other wrong drop is refused.
  if (stage == kLetterChoice && !IsPieceNotNull) crab->updown();
  else crab->LatterGiven();
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  sound->PlayItemWrongPlaceSound();
  if (stage != kLetterChoice) return;
  game::GamePlayScritps* controller = GamePlayScritps.get();
  if (!controller) return;
  sound->PlayLatterStartSound(letter_board::entry_of(controller->LatterName, latterIndux));
}

void AlphabetPiecesScritps::DragCallerPiece(engine::ObjectRef PiecePos, engine::ObjectRef TargetPos, int stage,
                                            Crab selfAnimcontroller, engine::ObjectRef NextPiece, int latterIndux) {
  if (stage_slot(stage) < 0) return;
  game::GamePlayScritps* controller = GamePlayScritps.get();
  if (!controller) return;
  // Counted at the release; the landing compares.
  ++controller->LatterPiecePutCount;
  start_sequence(MoveOverSpeed(PiecePos, TargetPos, kFlightSpeed, selfAnimcontroller, stage, NextPiece, latterIndux));
}

// ---- the flight ----

engine::Sequence AlphabetPiecesScritps::MoveOverSpeed(engine::ObjectRef PiecePos, engine::ObjectRef end, float speed,
                                                      Crab selfAnimcontroller, int stage, engine::ObjectRef NextPiece,
                                                      int LatterIndux) {
  const int slot_index = stage_slot(stage);
  if (slot_index < 0) co_return;
  FlightInAir in_air(*this, slot_index);
  engine::Object* target = end.get();
  if (!target) co_return;
  // Taken once: a slot that moves later is not followed.
  const engine::Vec2 goal = target->anchored_position();
  for (;;) {
    engine::Object* piece = PiecePos.get();
    engine::Object* slot = end.get();
    if (!piece || !slot) co_return;
    if ((piece->anchored_position() - goal).sqr_length() < kArrivedSquaredDistance) break;
    const float max_step = speed * world().time().delta;
    piece->set_anchored_position(letter_board::move_towards(piece->anchored_position(), goal, max_step));
    // The size heads for the slot's size at the same pace; the position alone decides arrival.
    piece->set_size_delta(letter_board::move_towards(piece->size_delta(), slot->size_delta(), max_step));
    co_await engine::end_of_frame();
  }
  in_air.landed();

  engine::Object* piece = PiecePos.get();
  engine::Object* slot = end.get();
  if (!piece || !slot) co_return;
  switch (stage) {
    case kLetterBuilding: land_letter_piece(*piece, *slot, selfAnimcontroller); break;
    case kLetterChoice: land_choice_letter(*piece, *slot, selfAnimcontroller, LatterIndux); break;
    case kAnimal: land_animal_piece(*piece, *slot, selfAnimcontroller, NextPiece); break;
    default: break;
  }
}

bool AlphabetPiecesScritps::completes(int stage, int pieces) {
  game::GamePlayScritps* controller = GamePlayScritps.get();
  const int s = stage_slot(stage);
  if (!controller || s < 0) return false;
  const auto i = static_cast<std::size_t>(s);
  if (controller->LatterPiecePutCount != pieces) return false;
  // A piece released later but landing earlier finds the count complete
  // too; the stage closes when the last one in the air is down, and once.
  if (flights_in_air_[i] > 0 || closing_[i]) return false;
  closing_[i] = true;
  return true;
}

// ---- landings ----

void AlphabetPiecesScritps::land_letter_piece(engine::Object& piece, engine::Object& slot, Crab carrier) {
  piece.set_active(false);
  // The slot shows its own picture in place of the piece.
  auto* picture = slot.get_component<engine::Image>();
  if (!picture) return;
  picture->set_enabled(true);
  PlacePieces.push_back(slot.ref());
  game::GamePlayScritps* controller = GamePlayScritps.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) return;
  const Clip landing = letter_board::draw_from(controller->LatterPutCelebrationSound);
  sound->PlayCelebrationSound(landing);
  if (completes(kLetterBuilding, kLetterPieces)) {
    start_sequence(close_letter_building(landing));
    return;
  }
  if (SelfAnimcontroller* crab = carrier.get()) crab->Incircle();
}

void AlphabetPiecesScritps::land_choice_letter(engine::Object& piece, engine::Object& slot, Crab carrier,
                                               int letter) {
  piece.set_active(false);
  auto* picture = slot.get_component<engine::Image>();
  if (!picture) return;
  picture->set_enabled(true);
  if (!letter_board::show(AlphabetWithColor, true)) return;
  PlacePieces.push_back(slot.ref());
  game::GamePlayScritps* controller = GamePlayScritps.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) return;
  const Clip name = letter_board::entry_of(controller->LatterName, letter);
  sound->PlayLatterStartSound(name);
  if (completes(kLetterChoice, kChoicePieces)) {
    start_sequence(close_letter_choice(carrier, name));
    return;
  }
  if (SelfAnimcontroller* crab = carrier.get()) crab->Incircle();
}

void AlphabetPiecesScritps::land_animal_piece(engine::Object& piece, engine::Object& slot, Crab carrier,
                                              engine::ObjectRef next) {
  piece.set_active(false);
  // The slot's outline gives way to the placed picture, its first child.
  auto* outline = slot.get_component<engine::Image>();
  if (!outline) return;
  outline->set_enabled(false);
  engine::Object* placed = slot.child(0);
  if (!placed) return;
  placed->set_active(true);
  PlacePieces.push_back(slot.ref());
  if (completes(kAnimal, IntAnimalPiceChildCount)) {
    start_sequence(close_animal(carrier));
    return;
  }
  game::GamePlayScritps* controller = GamePlayScritps.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) return;
  sound->PlayCelebrationSound(letter_board::draw_from(controller->LatterPutCelebrationSound));
  // The next slot of the animal's chain, when the board names one; a piece
  // without one reveals nothing and the stage goes on.
  letter_board::show(next, true);
  if (SelfAnimcontroller* crab = carrier.get()) crab->Incircle();
}

}  // namespace game
