#include "engine/core/type_registry.h"
#include "engine/sequence/sequence_types.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_drag.h"
#include "game/picture_puzzles/picture_puzzle_scene.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_picture_puzzle_types() {
  engine::TypeRegistry::instance().add<PicturePuzzleScene>("PuzzleThreeFourGamePlay");
  engine::TypeRegistry::instance().add<PictureDrag>("DragPuzzle");
  engine::TypeRegistry::instance().add<PictureBoard>("AlphabetDragPiecesScritps");
  // The boards' water layers carry authored tweens.
  engine::register_sequence_types();
}

}  // namespace game
