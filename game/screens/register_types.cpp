/*
 * Enters the screen components in the engine's type registry, which has to happen before a lookup
 * by these names can find them.
 */
#include "engine/core/type_registry.h"
#include "game/registration.h"
#include "game/screens/back_key.h"
#include "game/screens/letter_button.h"
#include "game/screens/letter_selection.h"
#include "game/screens/loading_panel.h"
#include "game/screens/main_menu.h"
#include "game/screens/page_buttons.h"
#include "game/screens/paged_strip.h"
#include "game/screens/rating_panel.h"
#include "game/screens/splash.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_screen_types() {
  auto& types = engine::TypeRegistry::instance();
  // The string is the registered name and may differ from the class: PagedStrip goes in as
  // "ScrollSnapRect". Changing a string breaks lookups by the old name, while renaming a class
  // does not.
  types.add<LetterSelection>("SelectionScritps");
  types.add<LetterButton>("ButtonClick");
  types.add<PagedStrip>("ScrollSnapRect");
  types.add<PageButtons>("ScrollMovemnt");
  types.add<Splash>("SpleshScreen");
  types.add<LoadingPanel>("loading");
  types.add<MainMenu>("MainManu");
  types.add<RatingPanel>("RateScript");
  types.add<BackKey>("BackKey");
}

}  // namespace game
