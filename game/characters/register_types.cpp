#include "engine/core/type_registry.h"
#include "game/characters/self_animcontroller.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_character_types() {
  auto& types = engine::TypeRegistry::instance();
  types.add<SelfAnimcontroller>("SelfAnimcontroller");
}

}  // namespace game
