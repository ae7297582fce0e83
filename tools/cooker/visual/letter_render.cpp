/*
 * Turns text into coverage masks with SDL_ttf. Both public calls start the library if it is not
 * running, open a font set up for right-to-left Arabic and keep the alpha of white text.
 * render_letter opens the font twice: once at a fixed size to measure the ink, then at the size
 * that fits the canvas, where it draws the fill and the stroke. Failures leave as a CookError
 * carrying the font's path.
 */
#include "tools/cooker/visual/letter_render.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

constexpr int kMeasureSize = 300;

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

FontPtr open(const std::filesystem::path& file, int size) {
  FontPtr f(TTF_OpenFont(file.string().c_str(), size));
  if (!f) throw CookError{file.string(), 0, std::string("cannot open the font: ") + TTF_GetError()};
  TTF_SetFontScriptName(f.get(), "Arab");
  TTF_SetFontDirection(f.get(), TTF_DIRECTION_RTL);
  TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
  return f;
}

Mask coverage(TTF_Font* font, const std::string& text, const std::filesystem::path& file) {
  engine::SurfacePtr s(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!s) throw CookError{file.string(), 0, "cannot render \"" + text + "\": " + TTF_GetError()};
  return alpha_of(image_from_surface(s.get()));
}

// Decodes by the length bits of the lead byte: D8 AF gives (0x18 << 6) | 0x2F = 0x62F. Empty or
// cut-short input gives 0.
std::uint32_t first_code_point(std::string s) {
  // A positional form starts with a zero-width joiner: the letter is what must be there.
  if (s.rfind("\u200D", 0) == 0) s.erase(0, 3);
  const auto* u = reinterpret_cast<const unsigned char*>(s.data());
  if (s.empty()) return 0;
  if (u[0] < 0x80) return u[0];
  if ((u[0] & 0xE0) == 0xC0 && s.size() >= 2) return ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
  if ((u[0] & 0xF0) == 0xE0 && s.size() >= 3) return ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
  if (s.size() >= 4) return ((u[0] & 0x07) << 18) | ((u[1] & 0x3F) << 12) | ((u[2] & 0x3F) << 6) | (u[3] & 0x3F);
  return 0;
}

}  // namespace

Mask render_text(const std::filesystem::path& font_file, const std::string& text, int point_size) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) throw CookError{font_file.string(), 0, TTF_GetError()};
  FontPtr font = open(font_file, point_size);
  return coverage(font.get(), text, font_file);
}

LetterGlyph render_letter(const std::filesystem::path& font_file, const std::string& letter, const LetterFit& fit) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) throw CookError{font_file.string(), 0, TTF_GetError()};
  Box measured;
  {
    FontPtr probe = open(font_file, kMeasureSize);
    // Asked before rendering because a font usually draws a placeholder box for a missing glyph,
    // and that box has ink, so the empty check below would let it through.
    if (!TTF_GlyphIsProvided32(probe.get(), first_code_point(letter)))
      throw CookError{font_file.string(), 0, "the font has no glyph for \"" + letter + "\""};
    measured = ink_box(coverage(probe.get(), letter, font_file));
    if (measured.empty()) throw CookError{font_file.string(), 0, "\"" + letter + "\" renders empty"};
  }
  // The tightest of three limits wins. With the default fit, ink of 200 × 100 gives 2.2, 4.4 and
  // 2.6, so 2.2 and 660 points; ink of 100 × 120 is held at 2.6, so 780.
  const double scale = std::min({static_cast<double>(fit.box) / measured.width(),
                                 static_cast<double>(fit.box) / measured.height(), fit.max_scale});
  LetterGlyph g;
  g.point_size = static_cast<int>(std::lround(kMeasureSize * scale));
  FontPtr font = open(font_file, g.point_size);
  const Mask fill = coverage(font.get(), letter, font_file);
  const int text_width = fill.width;
  // The outline is a state of the open font, so the fill and its width must be taken before it is
  // set.
  TTF_SetFontOutline(font.get(), fit.outline);
  const Mask stroke = coverage(font.get(), letter, font_file);

  const Box ink = ink_box(fill);
  const Box stroke_ink = ink_box(stroke);
  // Centre the ink; the stroke's surface is larger, so line the two up by their ink's middles.
  const int fx = (fit.canvas - ink.width()) / 2 - ink.x0;
  const int fy = (fit.canvas - ink.height()) / 2 - ink.y0;
  // A fill inked over 10..110 and a stroke over 10..122 give (120 - 132) / 2 = -6: the stroke's
  // surface goes 6 pixels further left than the fill's.
  const int sx = fx + (ink.x0 + ink.x1 - stroke_ink.x0 - stroke_ink.x1) / 2;
  const int sy = fy + (ink.y0 + ink.y1 - stroke_ink.y0 - stroke_ink.y1) / 2;
  g.fill = place(fill, fit.canvas, fit.canvas, fx, fy);
  g.stroke = place(stroke, fit.canvas, fit.canvas, sx, sy);
  g.ink = ink_box(g.fill);
  g.text_x = fx;
  g.text_y = fy;
  g.text_width = text_width;
  return g;
}

}  // namespace cooker
