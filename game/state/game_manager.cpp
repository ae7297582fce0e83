/*
 * Keeps one shared state object through scene changes: awake claims Instance first, and just the
 * object that wins the claim is kept across loads.
 */
#include "game/state/game_manager.h"

#include "game/state/single_instance.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

// The strings are the names the fields are registered under, apart from the C++ members.
void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
  t.field("is_old_position", &GameManager::is_old_position)
      .field("SfxSoundLevel", &GameManager::SfxSoundLevel)
      .field("MusicSoundLevel", &GameManager::MusicSoundLevel)
      .field("LatterClickIndux", &GameManager::LatterClickIndux)
      .field("CrossCount", &GameManager::CrossCount)
      .field("isFirstPuzzleCross", &GameManager::isFirstPuzzleCross)
      .field("isSecondPuzzleCross", &GameManager::isSecondPuzzleCross)
      .field("isThirdPuzzleCross", &GameManager::isThirdPuzzleCross)
      .field("isFouthPuzzleCross", &GameManager::isFouthPuzzleCross);
}

void GameManager::awake() {
  // A copy carried by a later scene gives way to the state chosen so far.
  if (!claim_single_instance(Instance, this)) return;
  // Reached after a successful claim, so a refused copy is not kept beyond its scene.
  object().keep_across_loads();
}

}  // namespace game
