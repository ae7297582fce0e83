#include "game/tracing/trace_marks.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "engine/ui/image.h"
#include "game/state/progress.h"
#include "game/tracing/trace_progress.h"

namespace game {

namespace {

bool any_form_traced(const engine::Preferences& prefs, int ordinal) {
  for (const std::string& form : trace_forms())
    if (prefs.get_int(trace_key(form, ordinal)) == 1) return true;
  return false;
}
}  // namespace

TracedForms traced_forms(const engine::Preferences& prefs, int ordinal) {
  TracedForms t;
  t.forms = 0;
  for (const std::string& form : trace_forms()) {
    // A form the letter does not take has no template, and its key is never written.
    if (!can_trace(ordinal, form)) continue;
    ++t.forms;
    if (prefs.get_int(trace_key(form, ordinal)) == 1) ++t.traced;
  }
  return t;
}

void TraceMarks::describe(engine::TypeBuilder<TraceMarks>& t) { t.operation("Refresh", &TraceMarks::Refresh); }

void TraceMarks::Refresh() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  for (int n = 1; n <= kLetterCount; ++n) {
    engine::Object* star = object().find("Letter" + std::to_string(n) + "/Traced");
    if (!star) continue;
    auto* image = star->get_component<engine::Image>();
    if (!image) continue;
    // A letter with no form traced shows no star. Asking first spares the
    // frame that shows the map reading the templates of every letter.
    if (!any_form_traced(e->prefs(), n)) {
      image->color.a = 0.0f;
      continue;
    }
    const TracedForms t = traced_forms(e->prefs(), n);
    image->color.a = t.traced == 0 ? 0.0f : t.traced < t.forms ? kSomeAlpha : 1.0f;
  }
}

}  // namespace game
