/*
 * Speaks two voice clips in turn when the screen starts and leads back to the previous scene.
 * start() launches voice_sequence(), a coroutine that is suspended between the clips, so the
 * screen keeps running meanwhile.
 */
#include "game/screens/letter_selection.h"

#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/media/media_waits.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/screens/loading_panel.h"

namespace game {

void LetterSelection::describe(engine::TypeBuilder<LetterSelection>& t) {
  t.field("playenglish", &LetterSelection::play_english)
      .field("playarabic", &LetterSelection::play_arabic)
      .operation("Mainmanu", &LetterSelection::main_menu);
}

void LetterSelection::start() { start_sequence(voice_sequence()); }

engine::Sequence LetterSelection::voice_sequence() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->play_letter_start_sound(play_english);
  // The wait is timed by the English clip; without it there is nothing to time.
  const engine::AudioClip* english = play_english.get();
  // Ending here skips the Arabic clip as well.
  if (!english) co_return;
  co_await engine::wait_clip(english);
  // The sound manager is looked up afresh, since the one found before the wait may be gone by now.
  if (SoundManager* sound = SoundManager::instance.get()) sound->play_letter_start_sound(play_arabic);
}

void LetterSelection::main_menu() {
  play_click();
  engine::Engine* e = engine::Engine::current();
  LoadingPanel* loader = LoadingPanel::instance.get();
  if (!e || !loader) return;
  // This relies on the build order: the main menu must stand directly before this scene.
  loader->load_async(e->scenes().active_index() - 1);
}

}  // namespace game
