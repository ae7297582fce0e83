#pragma once
// A letter form drawn for tracing: the letter art's fit at twice its size, so
// the letter can fill most of the screen's height and keep a pixel per screen
// pixel. Stroke points are pixels of this canvas (origin top left, y down).
#include <filesystem>
#include <string>

#include "tools/cooker/tracing/letter_forms.h"
#include "tools/cooker/visual/letter_render.h"

namespace cooker {

inline constexpr int kTraceCanvas = 1024;

LetterFit trace_fit();
LetterGlyph render_trace_form(const std::filesystem::path& font, const std::string& letter, LetterForm form);

}  // namespace cooker
