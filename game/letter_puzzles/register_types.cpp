#include "engine/core/type_registry.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_letter_puzzle_types() {
  auto& types = engine::TypeRegistry::instance();
  types.add<LetterPuzzleScene>("GamePlayScritps");
  types.add<LetterPieceDrag>("Drag");
  types.add<LetterBoard>("AlphabetPiecesScritps");
}

}  // namespace game
