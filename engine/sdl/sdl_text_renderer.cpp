/*
 * Turns text into pixels in two steps: a layout places runs on lines, then each run is rasterised
 * by SDL_ttf and blended onto one block surface. Both steps depend on the fonts held in fonts_.
 */
#include "engine/sdl/sdl_text_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/surface_ops.h"
#include "engine/sdl/utf8.h"

namespace engine {

std::optional<TextLayout> SdlTextRenderer::layout(std::string_view utf8, const TextStyle& style) {
  return layout_text(fonts_, utf8, style);
}

SurfacePtr SdlTextRenderer::render(std::string_view utf8, const TextStyle& style, SDL_Color color) {
  // Trims before the layout, never between layout and drawing: the runs point at fonts that must
  // still be open when drawn.
  fonts_.trim();
  std::optional<TextLayout> laid = layout(utf8, style);
  if (!laid) return nullptr;
  return render(*laid, color);
}

SurfacePtr SdlTextRenderer::render(const TextLayout& layout, SDL_Color color) {
  SurfacePtr block = make_argb_surface(layout.width, layout.height);
  if (!block) return nullptr;
  color.a = 255;  // the renderer fades whole labels; glyph edges keep their own alpha
  for (const TextLine& line : layout.lines) {
    for (const TextRun& run : line.runs) {
      if (run.width <= 0) continue;
      prepare_font_for_run(run);
      std::string utf8 = utf8_encode(run.text);
      SurfacePtr glyphs = to_argb(SurfacePtr(TTF_RenderUTF8_Blended(run.font.font, utf8.c_str(), color)));
      if (!glyphs) continue;
      if (run.font.scale != 1.0f) {
        // The width comes from the layout, so the run fills exactly its place; a 40 pixel high run
        // at scale 0.5 becomes 20 high.
        glyphs =
            scale_surface(glyphs.get(), run.width,
                          std::max(1, static_cast<int>(std::lround(static_cast<float>(glyphs->h) * run.font.scale))));
        if (!glyphs) continue;
      }
      // Shares one baseline across fonts: with a line ascent of 30, a run of ascent 22 starts 8
      // pixels lower.
      blend_over(block.get(), glyphs.get(), line.x + run.x, line.y + line.ascent - run.ascent);
    }
  }
  return block;
}

}  // namespace engine
