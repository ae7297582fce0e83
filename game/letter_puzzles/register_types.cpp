#include "engine/core/type_registry.h"
#include "game/letter_puzzles/alphabet_pieces_scritps.h"
#include "game/letter_puzzles/drag.h"
#include "game/letter_puzzles/game_play_scritps.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_letter_puzzle_types() {
  auto& types = engine::TypeRegistry::instance();
  types.add<GamePlayScritps>("GamePlayScritps");
  types.add<Drag>("Drag");
  types.add<AlphabetPiecesScritps>("AlphabetPiecesScritps");
}

}  // namespace game
