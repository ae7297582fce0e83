#pragma once
// A letter's glyph as coverage masks: the filled letter and its hollow outline
// at the same place, fitted into a square canvas.
#include <filesystem>
#include <string>

#include "tools/cooker/visual/image.h"

namespace cooker {

struct LetterGlyph {
  Mask fill;    // the letter's coverage on the canvas
  Mask stroke;  // the hollow outline, lying on the fill's edge
  Box ink;      // of the fill
  int point_size = 0;
  // Where the rendered text's own surface (pen start, top of the line) lies on
  // the canvas and how wide it is: text rendered beside it at the same size lines up.
  int text_x = 0, text_y = 0, text_width = 0;
};

struct LetterFit {
  int canvas = 512;        // square canvas, pixels
  int box = 440;           // the glyph's larger side at most this
  int outline = 6;         // half the outline's width: the stroke reaches this far in and out of the edge
  double max_scale = 2.6;  // small letters grow at most this much over the measuring size
};

// Renders the isolated letter (UTF-8) from a TrueType font. Small letters
// grow less than big ones shrink, so dal and ha stay letter-sized rather than
// swelling to the size of sin. Throws a CookError naming the font when the
// font cannot be opened or lacks the letter.
// Arabic text at a point size, the surface's coverage as it comes (the pen
// starts at the left edge, the line's top is row 0).
Mask render_text(const std::filesystem::path& font_file, const std::string& text, int point_size);

LetterGlyph render_letter(const std::filesystem::path& font_file, const std::string& letter, const LetterFit& fit = {});

}  // namespace cooker
