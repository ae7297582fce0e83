#include "engine/core/type_registry.h"
#include "game/registration.h"
#include "game/screens/button_click.h"
#include "game/screens/loading.h"
#include "game/screens/main_manu.h"
#include "game/screens/rate_script.h"
#include "game/screens/scroll_movemnt.h"
#include "game/screens/scroll_snap_rect.h"
#include "game/screens/selection_scritps.h"
#include "game/screens/splesh_screen.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_screen_types() {
  auto& types = engine::TypeRegistry::instance();
  types.add<SelectionScritps>("SelectionScritps");
  types.add<ButtonClick>("ButtonClick");
  types.add<ScrollSnapRect>("ScrollSnapRect");
  types.add<ScrollMovemnt>("ScrollMovemnt");
  types.add<SpleshScreen>("SpleshScreen");
  types.add<loading>("loading");
  types.add<MainManu>("MainManu");
  types.add<RateScript>("RateScript");
}

}  // namespace game
