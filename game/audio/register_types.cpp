#include "engine/core/type_registry.h"
#include "game/audio/sound_manager.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_audio_types() { engine::TypeRegistry::instance().add<SoundManager>("SoundManager"); }

}  // namespace game
