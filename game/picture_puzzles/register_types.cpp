#include "engine/core/type_registry.h"
#include "engine/sequence/sequence_types.h"
#include "game/picture_puzzles/alphabet_drag_pieces_scritps.h"
#include "game/picture_puzzles/drag_puzzle.h"
#include "game/picture_puzzles/puzzle_three_four_game_play.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_picture_puzzle_types() {
  engine::TypeRegistry::instance().add<PuzzleThreeFourGamePlay>("PuzzleThreeFourGamePlay");
  engine::TypeRegistry::instance().add<DragPuzzle>("DragPuzzle");
  engine::TypeRegistry::instance().add<AlphabetDragPiecesScritps>("AlphabetDragPiecesScritps");
  // The boards' water layers carry authored tweens.
  engine::register_sequence_types();
}

}  // namespace game
