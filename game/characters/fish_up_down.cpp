/*
 * Bobs an object around the world height saved in start, which has to run before the first update.
 */
#include "game/characters/fish_up_down.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void FishUpDown::describe(engine::TypeBuilder<FishUpDown>& t) { t.field("amplitude", &FishUpDown::amplitude); }

void FishUpDown::start() { storePos = object().position().y; }

void FishUpDown::update() {
  engine::Vec3 p = object().position();
  // The sine takes game time as radians, so one full bob lasts about 6.28 time units.
  const float wave = static_cast<float>(std::sin(world().time().time));
  object().set_position({p.x, wave * amplitude + storePos, p.z});
}

}  // namespace game
