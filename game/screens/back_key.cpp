/*
 * Watches for the back key in update() and hands it to press(), which tries its outcomes in order:
 * nothing while a blocker is visible, else a click on the first usable button, else quitting if
 * quit_otherwise is set.
 */
#include "game/screens/back_key.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/input.h"

namespace game {

void BackKey::describe(engine::TypeBuilder<BackKey>& t) {
  t.field("buttons", &BackKey::buttons)
      .field("blockers", &BackKey::blockers)
      .field("quit_otherwise", &BackKey::quit_otherwise);
}

void BackKey::update() {
  engine::Engine* e = engine::Engine::current();
  if (e && e->input().key_down(engine::kKeyBack)) press();
}

void BackKey::press() {
  for (const engine::ObjectRef& ref : blockers)
    if (engine::Object* blocker = ref.get(); blocker && blocker->active_in_hierarchy()) return;
  for (const engine::Ref<engine::Button>& ref : buttons) {
    engine::Button* button = ref.get();
    // A button that is hidden or not interactable is passed over, so the key falls through to the
    // next one in the list.
    if (!button || !button->interactable || !button->active_and_enabled()) continue;
    button->click();
    return;
  }
  if (!quit_otherwise) return;
  if (engine::Engine* e = engine::Engine::current()) e->scenes().quit();
}

}  // namespace game
