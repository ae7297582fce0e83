#include "game/components.h"

#include "engine/core/type_registry.h"
#include "game/registration.h"

namespace game {

void register_game_types() {
  // Marked as the game's: the cooker's copy of their description is of these.
  const engine::TypeOwnerScope game_types{std::string(kGameTypesOwner)};
  register_state_types();
  register_audio_types();
  register_screen_types();
  register_letter_puzzle_types();
  register_picture_puzzle_types();
  register_character_types();
  register_grown_up_types();
  register_hint_types();
  register_reward_types();
  register_tracing_types();
}

}  // namespace game
