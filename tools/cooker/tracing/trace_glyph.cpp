/*
 * Draws a letter form at tracing size by giving render_letter() the form's text with its joiners,
 * so that shaping picks the joined glyph.
 */
#include "tools/cooker/tracing/trace_glyph.h"

namespace cooker {

LetterFit trace_fit() {
  LetterFit fit;  // the letter art's proportions, doubled
  fit.canvas = kTraceCanvas;
  fit.box = 880;
  fit.outline = 9;
  fit.max_scale = 5.2;
  return fit;
}

LetterGlyph render_trace_form(const std::filesystem::path& font, const std::string& letter, LetterForm form) {
  return render_letter(font, shaped_text(letter, form), trace_fit());
}

}  // namespace cooker
