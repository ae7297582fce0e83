/*
 * Switches the panel's own object on and off through two bound operations; hiding also plays the
 * click, showing stays silent.
 */
#include "game/grown_ups/panel.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "game/audio/sound_manager.h"

namespace game {

void Panel::describe(engine::TypeBuilder<Panel>& t) {
  t.operation("Show", &Panel::Show).operation("Hide", &Panel::Hide);
}

void Panel::Show() { object().set_active(true); }

void Panel::Hide() {
  play_click();
  object().set_active(false);
}

}  // namespace game
