/*
 * Adds the grown-ups' components to the one shared type registry, each under a string equal to its
 * class name.
 */
#include "engine/core/type_registry.h"
#include "game/grown_ups/gate.h"
#include "game/grown_ups/gated_action.h"
#include "game/grown_ups/gentle_stop.h"
#include "game/grown_ups/gentle_stop_choice.h"
#include "game/grown_ups/goodbye.h"
#include "game/grown_ups/panel.h"
#include "game/grown_ups/played_days_list.h"
#include "game/grown_ups/practice_list.h"
#include "game/grown_ups/progress_map.h"
#include "game/registration.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_grown_up_types() {
  // Held by reference, since a copy would take the types and leave the registry itself without
  // them.
  auto& types = engine::TypeRegistry::instance();
  types.add<Gate>("Gate");
  types.add<GatedAction>("GatedAction");
  types.add<Panel>("Panel");
  types.add<ProgressMap>("ProgressMap");
  types.add<PracticeList>("PracticeList");
  types.add<PlayedDaysList>("PlayedDaysList");
  types.add<GentleStop>("GentleStop");
  types.add<GentleStopChoice>("GentleStopChoice");
  types.add<Goodbye>("Goodbye");
}

}  // namespace game
