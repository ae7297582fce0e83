/*
 * Keeps the single play-time counter and compares it with the minutes saved in the preferences.
 */
#include "game/grown_ups/gentle_stop.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "game/state/preference_keys.h"
#include "game/state/single_instance.h"

namespace game {

int gentle_stop_minutes(const engine::Preferences& prefs) {
  const int m = prefs.get_int(PreferenceKeys::kGentleStopMinutes);
  return m == 10 || m == 20 || m == 30 ? m : 0;
}

void GentleStop::describe(engine::TypeBuilder<GentleStop>&) {}

void GentleStop::awake() {
  // An instance that fails to claim the slot returns here and is not kept across loads.
  if (!claim_single_instance(instance, this)) return;
  object().keep_across_loads();
}

bool GentleStop::due() const {
  engine::Engine* e = engine::Engine::current();
  if (!e) return false;
  const int minutes = gentle_stop_minutes(e->prefs());
  // The preference is read afresh on each call; a choice of 10 is due from 600 seconds.
  return minutes > 0 && played_ >= static_cast<float>(minutes) * 60.0f;
}

}  // namespace game
