// The drag handlers' reports to the letter board, the flight of an accepted
// piece onto its slot, and the landing in each stage.
#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/audio/spoken_language.h"
#include "game/characters/crab_expressions.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_board_actions.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/state/game_state.h"

namespace game {

namespace {

// A piece this close to its flight target (squared canvas units) has arrived.
constexpr float kArrivedSquaredDistance = 1e-10f;

}  // namespace

// Counts a flight as in the air for as long as it has not landed; a flight
// that ends early (its piece or slot gone) stops counting when it ends.
class FlightInAir {
 public:
  FlightInAir(LetterBoard& board, int slot) : board_(&board), slot_(static_cast<std::size_t>(slot)) {
    ++board.flights_in_air_[slot_];
  }
  ~FlightInAir() { landed(); }
  FlightInAir(const FlightInAir&) = delete;
  FlightInAir& operator=(const FlightInAir&) = delete;

  void landed() {
    if (done_) return;
    done_ = true;
    if (LetterBoard* board = board_.get()) --board->flights_in_air_[slot_];
  }

 private:
  engine::Ref<LetterBoard> board_;
  std::size_t slot_;
  bool done_ = false;
};

// ---- reports ----

void LetterBoard::drag_caller_down_piece(int stage) {
  if (stage_slot(stage) < 0) return;
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  sound->play_pick_item_sound();
  if (stage != kLetterBuilding) return;
  // A piece of the letter says the letter's name as it is lifted.
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  GameState* state = GameState::instance.get();
  if (!controller || !state) return;
  sound->play_letter_start_sound(letter_board::entry_of(controller->letter_names, state->selected_letter - 1));
}

void LetterBoard::drag_caller_not_place_piece(int stage, Crab crab_expressions, int letterIndex, bool IsPieceNotNull) {
  if (stage_slot(stage) < 0) return;
  CrabExpressions* crab = crab_expressions.get();
  if (!crab) return;
  // A decoy let go of makes its crab bob; every other wrong drop is refused.
  if (stage == kLetterChoice && !IsPieceNotNull)
    crab->up_down();
  else
    crab->letter_given();
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  sound->play_item_wrong_place_sound();
  if (stage != kLetterChoice) return;
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  if (!controller) return;
  sound->play_letter_start_sound(letter_board::entry_of(controller->letter_names, letterIndex));
}

void LetterBoard::drag_caller_piece(engine::ObjectRef PiecePos, engine::ObjectRef TargetPos, int stage,
                                    Crab crab_expressions, engine::ObjectRef NextPiece, int letterIndex) {
  if (stage_slot(stage) < 0) return;
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  if (!controller) return;
  // Counted at the release; the landing compares.
  ++controller->letter_piece_put_count;
  start_sequence(move_over_speed(PiecePos, TargetPos, kFlightSpeed, crab_expressions, stage, NextPiece, letterIndex));
}

// ---- the flight ----

engine::Sequence LetterBoard::move_over_speed(engine::ObjectRef PiecePos, engine::ObjectRef end, float speed,
                                              Crab crab_expressions, int stage, engine::ObjectRef NextPiece,
                                              int LetterIndex) {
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
    case kLetterBuilding:
      land_letter_piece(*piece, *slot, crab_expressions);
      break;
    case kLetterChoice:
      land_choice_letter(*piece, *slot, crab_expressions, LetterIndex);
      break;
    case kAnimal:
      land_animal_piece(*piece, *slot, crab_expressions, NextPiece);
      break;
    default:
      break;
  }
}

bool LetterBoard::completes(int stage, int pieces) {
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  const int s = stage_slot(stage);
  if (!controller || s < 0) return false;
  const auto i = static_cast<std::size_t>(s);
  if (controller->letter_piece_put_count != pieces) return false;
  // A piece released later but landing earlier finds the count complete
  // too; the stage closes when the last one in the air is down, and once.
  if (flights_in_air_[i] > 0 || closing_[i]) return false;
  closing_[i] = true;
  return true;
}

std::optional<LetterBoard::Clip> LetterBoard::cheer() {
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  SoundManager* sound = SoundManager::instance.get();
  if (!controller || !sound) return std::nullopt;
  const Clip clip = letter_board::draw_from(
      spoken(controller->letter_put_celebration_sound, controller->letter_put_celebration_sound_arabic));
  sound->play_celebration_sound(clip);
  return clip;
}

// ---- landings ----

void LetterBoard::land_letter_piece(engine::Object& piece, engine::Object& slot, Crab carrier) {
  piece.set_active(false);
  // The slot shows its own picture in place of the piece.
  auto* picture = slot.get_component<engine::Image>();
  if (!picture) return;
  picture->set_enabled(true);
  place_pieces.push_back(slot.ref());
  const auto landing = cheer();
  if (!landing) return;
  if (completes(kLetterBuilding, kLetterPieces)) {
    start_sequence(close_letter_building(*landing));
    return;
  }
  if (CrabExpressions* crab = carrier.get()) crab->in_circle();
}

void LetterBoard::land_choice_letter(engine::Object& piece, engine::Object& slot, Crab carrier, int letter) {
  piece.set_active(false);
  auto* picture = slot.get_component<engine::Image>();
  if (!picture) return;
  picture->set_enabled(true);
  if (!letter_board::show(alphabet_with_color, true)) return;
  place_pieces.push_back(slot.ref());
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  SoundManager* sound = SoundManager::instance.get();
  if (!controller || !sound) return;
  const Clip name = letter_board::entry_of(controller->letter_names, letter);
  sound->play_letter_start_sound(name);
  if (completes(kLetterChoice, kChoicePieces)) {
    start_sequence(close_letter_choice(carrier, name));
    return;
  }
  if (CrabExpressions* crab = carrier.get()) crab->in_circle();
}

void LetterBoard::land_animal_piece(engine::Object& piece, engine::Object& slot, Crab carrier, engine::ObjectRef next) {
  piece.set_active(false);
  // The slot's outline gives way to the placed picture, its first child.
  auto* outline = slot.get_component<engine::Image>();
  if (!outline) return;
  outline->set_enabled(false);
  engine::Object* placed = slot.child(0);
  if (!placed) return;
  placed->set_active(true);
  place_pieces.push_back(slot.ref());
  if (completes(kAnimal, animal_piece_child_count)) {
    start_sequence(close_animal(carrier));
    return;
  }
  if (!cheer()) return;
  // The next slot of the animal's chain, when the board names one; a piece
  // without one reveals nothing and the stage goes on.
  letter_board::show(next, true);
  if (CrabExpressions* crab = carrier.get()) crab->in_circle();
}

}  // namespace game
