/*
 * Lets content fill the two sprite lists by publishing them under fixed field names.
 */
#include "game/characters/aquarium_canvas.h"

#include "engine/core/type_registry.h"

namespace game {

void AquariumCanvas::describe(engine::TypeBuilder<AquariumCanvas>& t) {
  t.field("spriteHold", &AquariumCanvas::sprite_hold).field("spriteHoldBack", &AquariumCanvas::sprite_hold_back);
}

}  // namespace game
