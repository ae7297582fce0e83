/*
 * Runs the two voice clips as a sequence begun in start, so the wait between them does not block
 * the frame. The back button works apart from it and hands the change of scene to the loader.
 */
#include "game/screens/selection_scritps.h"

#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/media/media_waits.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/screens/loading.h"

namespace game {

void SelectionScritps::describe(engine::TypeBuilder<SelectionScritps>& t) {
  t.field("playenglish", &SelectionScritps::playenglish)
      .field("playarabic", &SelectionScritps::playarabic)
      .operation("Mainmanu", &SelectionScritps::Mainmanu);
}

void SelectionScritps::start() { start_sequence(VoiceSequence()); }

engine::Sequence SelectionScritps::VoiceSequence() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLatterStartSound(playenglish);
  // The wait is timed by the English clip; without it there is nothing to time.
  const engine::AudioClip* english = playenglish.get();
  if (!english) co_return;
  co_await engine::wait_clip(english);
  // The manager is looked up again because it may have gone during the wait.
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLatterStartSound(playarabic);
}

void SelectionScritps::Mainmanu() {
  play_click();
  engine::Engine* e = engine::Engine::current();
  loading* loader = loading::Instance.get();
  if (!e || !loader) return;
  // The target is the scene just before this one in the scene list, so the order of that list
  // matters.
  loader->loadAsync(e->scenes().active_index() - 1);
}

}  // namespace game
