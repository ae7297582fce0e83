/*
 * Keeps a sticker's button and star in step with saved progress, and opens the tracing panel on a
 * press. Each update recomputes both states and writes only a change. The press handler reads the
 * button state that update left, so the two share one rule.
 */
#include "game/tracing/trace_sticker.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "game/rewards/stickers.h"
#include "game/tracing/trace_panel.h"
#include "game/tracing/trace_progress.h"

namespace game {

void TraceSticker::describe(engine::TypeBuilder<TraceSticker>& t) {
  t.field("letter", &TraceSticker::letter)
      .field("star", &TraceSticker::star)
      .field("button", &TraceSticker::button)
      .field("panel", &TraceSticker::panel)
      .operation("Trace", &TraceSticker::trace);
}

void TraceSticker::trace() {
  engine::Button* b = button.get();
  TracePanel* p = panel.get();
  if (!b || !b->interactable || !p) return;
  p->open_letter(letter);
}

void TraceSticker::update() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  // Both are needed: a letter with a sticker but no tracing content stays unpressable.
  const bool traceable = has_sticker(e->prefs(), letter) && TracePanel::has_tracing(letter);
  if (engine::Button* b = button.get(); b && b->interactable != traceable) b->set_interactable(traceable);
  if (engine::Object* s = star.get()) {
    const bool starred = e->prefs().get_int(trace_key("isolated", letter)) == 1;
    if (s->active_self() != starred) s->set_active(starred);
  }
}

}  // namespace game
