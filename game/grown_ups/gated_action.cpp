/*
 * Holds back a button's click bindings until the gate reports a right answer, handing the gate a
 * callback that runs them.
 */
#include "game/grown_ups/gated_action.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/audio/sound_manager.h"

namespace game {

void GatedAction::describe(engine::TypeBuilder<GatedAction>& t) {
  t.field("gate", &GatedAction::gate).field("then", &GatedAction::then);
  t.operation("Ask", &GatedAction::Ask);
}

void GatedAction::Ask() {
  play_click();
  Gate* g = gate.get();
  if (!g) {
    engine::log().warning("GatedAction at " + object().path() + ": no gate, so nothing is done");
    return;
  }
  // The button may be gone by the time the answer comes.
  g->ask([self = engine::Ref<GatedAction>(this)] {
    GatedAction* action = self.get();
    if (!action) return;
    // The list is read when the gate is passed, not when it is asked.
    for (const engine::ClickBinding& binding : action->then) binding.run(action->world());
  });
}

}  // namespace game
