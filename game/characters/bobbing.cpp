/*
 * Computes the height from the clock and the saved start height, not from the last frame, so no
 * drift builds up.
 */
#include "game/characters/bobbing.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void Bobbing::describe(engine::TypeBuilder<Bobbing>& t) { t.field("amplitude", &Bobbing::amplitude); }

void Bobbing::start() { store_pos = object().position().y; }

void Bobbing::update() {
  engine::Vec3 p = object().position();
  const float wave = static_cast<float>(std::sin(world().time().time));
  // With amplitude 2 and a start height of 5, y swings between 3 and 7.
  object().set_position({p.x, wave * amplitude + store_pos, p.z});
}

}  // namespace game
