#pragma once
// Lays a UTF-8 label out in lines of runs: each run is one direction and one
// font, shaped on its own (HarfBuzz inside SDL_ttf) and placed in visual
// order. Wrapping breaks at spaces inside a width.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/font_library.h"
#include "engine/ui/draw_list.h"

namespace engine {

struct TextStyle {
  std::string family;  // empty: the default family
  int pixel_size = 40;
  TextAlign align = TextAlign::Center;
  int wrap_width = 0;  // pixels; 0 keeps each paragraph on one line
};

struct TextRun {
  std::u32string text;  // logical order
  SizedFont font;
  int font_index = 0;  // place in the family's list (0: its own font)
  bool rtl = false;
  int x = 0, width = 0;  // pixels from the line's left edge
  int ascent = 0, height = 0;
};

struct TextLine {
  std::vector<TextRun> runs;  // left to right on screen
  int x = 0, y = 0;           // top-left inside the block
  int width = 0, height = 0, ascent = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0, height = 0;  // the block: widest line by all lines
};

// Shapes a run's font for its direction and script; call before measuring
// or drawing with a run's font (the font object is shared).
void prepare_font_for_run(const TextRun& run);

// nullopt when the family's own font is missing (already warned).
std::optional<TextLayout> layout_text(FontLibrary& fonts, std::string_view utf8, const TextStyle& style);

}  // namespace engine
