/*
 * Picks one clip per press: the selected letter gives the index, the time since the last press
 * gives the table, and the sound manager plays the result.
 */
#include "game/rewards/letter_name_button.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/audio/sound_manager.h"
#include "game/state/game_state.h"

namespace game {

void LetterNameButton::describe(engine::TypeBuilder<LetterNameButton>& t) {
  t.field("names", &LetterNameButton::names)
      .field("sounds", &LetterNameButton::sounds)
      .operation("Say", &LetterNameButton::Say);
}

void LetterNameButton::Say() {
  const GameState* state = GameState::instance.get();
  if (!state) return;
  const int index = state->selected_letter - 1;
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  const double now = world().time().time;
  // A value of -1 means no name press is pending. Presses at 10.0, 11.0 and 11.2 seconds give
  // name, sounds, name, because the second one clears the time.
  const bool again = asked_at_ >= 0 && now - asked_at_ <= kSecondPressSeconds;
  // A third press starts over with the name.
  asked_at_ = again ? -1 : now;
  const std::vector<Clip>& clips = again ? sounds : names;
  if (i >= clips.size()) return;
  if (SoundManager* sound = SoundManager::instance.get()) sound->play_letter_start_sound(clips[i]);
}

}  // namespace game
