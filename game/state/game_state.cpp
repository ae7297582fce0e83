/*
 * Holds the run's state in a single object that outlives its scene, with awake settling which copy
 * that is before anything is kept.
 */
#include "game/state/game_state.h"

#include "game/state/single_instance.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

// Several registered names differ from their members, such as SfxSoundLevel for
// effects_sound_level, so a member can be renamed while its string stays.
void GameState::describe(engine::TypeBuilder<GameState>& t) {
  t.field("is_old_position", &GameState::is_old_position)
      .field("SfxSoundLevel", &GameState::effects_sound_level)
      .field("MusicSoundLevel", &GameState::music_sound_level)
      .field("LatterClickIndux", &GameState::selected_letter)
      .field("CrossCount", &GameState::cross_count)
      .field("isFirstPuzzleCross", &GameState::is_first_puzzle_cross)
      .field("isSecondPuzzleCross", &GameState::is_second_puzzle_cross)
      .field("isThirdPuzzleCross", &GameState::is_third_puzzle_cross)
      .field("isFouthPuzzleCross", &GameState::is_fourth_puzzle_cross);
}

void GameState::awake() {
  // A copy carried by a later scene gives way to the state chosen so far.
  if (!claim_single_instance(instance, this)) return;
  // Must follow the claim, or a refused copy would be carried along too.
  object().keep_across_loads();
}

}  // namespace game
