#include "engine/core/type_registry.h"
#include "game/hints/idle_hint.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_hint_types() { engine::TypeRegistry::instance().add<IdleHint>("IdleHint"); }

}  // namespace game
