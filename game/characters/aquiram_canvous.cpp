/*
 * Publishes both sprite lists to content under the same spelling as the members themselves.
 */
#include "game/characters/aquiram_canvous.h"

#include "engine/core/type_registry.h"

namespace game {

void AquiramCanvous::describe(engine::TypeBuilder<AquiramCanvous>& t) {
  t.field("spriteHold", &AquiramCanvous::spriteHold).field("spriteHoldBack", &AquiramCanvous::spriteHoldBack);
}

}  // namespace game
