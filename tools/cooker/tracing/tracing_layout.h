#pragma once
// The template of one letter form to trace (Tracing/<n>/<form>), as content
// JSON: the letter large in the middle of the panel, the rest of the word
// quietly around it, the paint layer between the letter's inside and its
// outline, the guides over them, and the LetterTrace that ties them together.
//
//   Trace        stretched over the panel; BoxCollider, LetterTrace
//   ├─ Word      Before, After (the word's other letters, where there is a word)
//   ├─ Letter    Fill, Paint (the finger's dabs go here), Outline
//   ├─ Sparkle   shown for a moment where a stroke ends
//   ├─ Glow      the start point of the next stroke
//   ├─ Arrow     which way it goes
//   └─ Hand      shows the stroke after a while with no touch
#include <string>

#include <nlohmann/json.hpp>

#include "tools/cooker/tracing/letter_forms.h"
#include "tools/cooker/tracing/strokes_table.h"
#include "tools/cooker/visual/image.h"
#include "tools/cooker/visual/letter_render.h"

namespace cooker {

struct TraceLayoutInput {
  int ordinal = 0;
  LetterForm form = LetterForm::isolated;
  const LetterGlyph* glyph = nullptr;
  const FormStrokes* strokes = nullptr;
  std::string paint_colour;  // "#rrggbbaa"
  double pen_width = 70;     // the glyph's stroke width, pixels
  std::string word;          // empty: the form alone
  Mask before, after;        // the word's letters before and after the form (empty when none)
};

// On the 1920 × 1080 panel: the letter's square is at most this big, and a
// word at most this wide and high.
inline constexpr double kTraceLetterSide = 768;
inline constexpr double kTraceWordWidth = 1800;
inline constexpr double kTraceWordHeight = 860;

std::string trace_template_id(int ordinal, LetterForm form);  // "Tracing/2/initial"
nlohmann::ordered_json make_trace_template(const TraceLayoutInput& in);

}  // namespace cooker
