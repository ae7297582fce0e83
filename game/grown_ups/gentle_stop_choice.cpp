/*
 * Saves the chosen play limit and shows it on the row of buttons. Choose writes the preference
 * first, and Refresh reads it back, so the buttons show what was stored.
 */
#include "game/grown_ups/gentle_stop_choice.h"

#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "game/audio/sound_manager.h"
#include "game/grown_ups/gentle_stop.h"
#include "game/state/preference_keys.h"

namespace game {
namespace {

constexpr float kFaded = 0.35f;

}  // namespace

void GentleStopChoice::describe(engine::TypeBuilder<GentleStopChoice>& t) {
  t.field("minutes", &GentleStopChoice::minutes)
      .field("buttons", &GentleStopChoice::buttons)
      .operation("Choose", &GentleStopChoice::Choose)
      .operation("Refresh", &GentleStopChoice::Refresh);
}

void GentleStopChoice::Choose(int chosen) {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  play_click();
  // A value outside the offered ones is saved as no stop: 15 becomes 0.
  e->prefs().set_int(PreferenceKeys::kGentleStopMinutes, chosen == 10 || chosen == 20 || chosen == 30 ? chosen : 0);
  // Time already played must not count towards the new limit.
  if (GentleStop* stop = GentleStop::instance.get()) stop->start_over();
  Refresh();
}

void GentleStopChoice::Refresh() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  const int chosen = gentle_stop_minutes(e->prefs());
  // Stops at the shorter list, so a button without minutes, or minutes without a button, is passed
  // over.
  for (std::size_t k = 0; k < buttons.size() && k < minutes.size(); ++k)
    if (engine::Image* image = buttons[k].get()) image->color.a = minutes[k] == chosen ? 1.0f : kFaded;
}

}  // namespace game
