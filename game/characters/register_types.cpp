#include "engine/core/type_registry.h"
#include "game/characters/aquiram_canvous.h"
#include "game/characters/background_scroller.h"
#include "game/characters/drag3.h"
#include "game/characters/drag_generic.h"
#include "game/characters/drag_generic2.h"
#include "game/characters/fish_up_down.h"
#include "game/characters/self_animcontroller.h"
#include "game/characters/smooth_camera_orbit.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_character_types() {
  auto& types = engine::TypeRegistry::instance();
  types.add<SelfAnimcontroller>("SelfAnimcontroller");
  types.add<Drag_Generic>("Drag_Generic");
  types.add<Drag_Generic2>("Drag_Generic2");
  types.add<Drag3>("Drag3");
  types.add<BackgroundScroller>("BackgroundScroller");
  types.add<FishUpDown>("FishUpDown");
  types.add<AquiramCanvous>("AquiramCanvous");
  types.add<SmoothCameraOrbit>("SmoothCameraOrbit");
}

}  // namespace game
