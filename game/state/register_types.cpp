#include "engine/core/type_registry.h"
#include "game/registration.h"
#include "game/state/game_state.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_state_types() { engine::TypeRegistry::instance().add<GameState>("GameManager"); }

}  // namespace game
