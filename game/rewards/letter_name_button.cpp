#include "game/rewards/letter_name_button.h"

#include "engine/core/type_registry.h"
#include "game/audio/sound_manager.h"
#include "game/state/game_state.h"

namespace game {

void LetterNameButton::describe(engine::TypeBuilder<LetterNameButton>& t) {
  t.field("names", &LetterNameButton::names).operation("Say", &LetterNameButton::Say);
}

void LetterNameButton::Say() {
  const GameState* state = GameState::instance.get();
  if (!state) return;
  const int index = state->selected_letter - 1;
  if (index < 0 || index >= static_cast<int>(names.size())) return;
  if (SoundManager* sound = SoundManager::instance.get())
    sound->play_letter_start_sound(names[static_cast<std::size_t>(index)]);
}

}  // namespace game
