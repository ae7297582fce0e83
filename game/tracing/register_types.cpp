#include "engine/core/type_registry.h"
#include "game/registration.h"
#include "game/tracing/letter_trace.h"
#include "game/tracing/trace_marks.h"
#include "game/tracing/trace_panel.h"
#include "game/tracing/trace_sticker.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_tracing_types() {
  auto& types = engine::TypeRegistry::instance();
  types.add<LetterTrace>("LetterTrace");
  types.add<TracePanel>("TracePanel");
  types.add<TraceButton>("TraceButton");
  types.add<TraceSticker>("TraceSticker");
  types.add<TraceMarks>("TraceMarks");
}

}  // namespace game
