/*
 * Ties component classes to the names the type registry knows them by. The string is separate from
 * the class name, so renaming a class leaves its registered name unchanged.
 */
#include "engine/core/type_registry.h"
#include "game/characters/aquarium_canvas.h"
#include "game/characters/background_scroller.h"
#include "game/characters/bobbing.h"
#include "game/characters/crab_expressions.h"
#include "game/characters/orbit_camera.h"
#include "game/characters/spring_back_drag.h"
#include "game/characters/stay_put_drag.h"
#include "game/characters/top_free_drag.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_character_types() {
  auto& types = engine::TypeRegistry::instance();
  types.add<CrabExpressions>("SelfAnimcontroller");
  // Drag_Generic, Drag_Generic2 and Drag3 are only registry names here, given to SpringBackDrag,
  // TopFreeDrag and StayPutDrag.
  types.add<SpringBackDrag>("Drag_Generic");
  types.add<TopFreeDrag>("Drag_Generic2");
  types.add<StayPutDrag>("Drag3");
  types.add<BackgroundScroller>("BackgroundScroller");
  types.add<Bobbing>("FishUpDown");
  types.add<AquariumCanvas>("AquiramCanvous");
  types.add<OrbitCamera>("SmoothCameraOrbit");
}

}  // namespace game
