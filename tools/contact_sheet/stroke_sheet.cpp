/*
 * Draws a sheet with one row per letter and one column per form, to check the strokes by eye
 * against the glyphs they trace. Both tables are read first; then each form is rendered, its
 * strokes are measured against the glyph, and the picture is drawn at the glyph's own size and
 * only then scaled into its cell. Forms that fail the measure are framed, printed and counted, but
 * stay on the sheet. SDL_ttf must be initialised by the caller.
 */
#include "tools/contact_sheet/stroke_sheet.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/tracing/stroke_check.h"
#include "tools/cooker/tracing/strokes_table.h"
#include "tools/cooker/tracing/trace_glyph.h"
#include "tools/cooker/visual/fonts.h"

namespace {

using cooker::Image;
using cooker::Rgba;
using cooker::StrokePoint;

// If this font cannot be opened, the sheet is still made, only without the numbers.
constexpr const char* kDigitsFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
// Used in turn by stroke index, so a seventh stroke gets the first colour again.
const Rgba kStrokeColours[] = {{220, 40, 40, 255}, {30, 110, 220, 255}, {20, 160, 60, 255},
                               {200, 120, 0, 255}, {150, 40, 190, 255}, {0, 150, 160, 255}};

// Pixels are replaced, not blended, alpha included. Parts outside the picture are skipped, so
// callers may draw across its edge.
void disc(Image& img, double cx, double cy, double r, Rgba c) {
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
      if (x >= 0 && y >= 0 && x < img.width && y < img.height && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
        img.at(x, y) = c;
}

void line(Image& img, StrokePoint a, StrokePoint b, double r, Rgba c) {
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  // Discs half a radius apart look like one solid line: a length of 100 with radius 5 gives 40
  // steps of 2.5. At least one step keeps the division below valid when both points are the same.
  const int n = std::max(1, static_cast<int>(len / (r * 0.5)));
  for (int k = 0; k <= n; ++k) disc(img, a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n, r, c);
}

void arrowhead(Image& img, StrokePoint from, StrokePoint tip, double size, Rgba c) {
  // The tiny minimum avoids dividing by zero when both points coincide; the arrowhead then shrinks
  // to a dot at the tip.
  const double len = std::max(1e-9, std::hypot(tip.x - from.x, tip.y - from.y));
  const double ux = (tip.x - from.x) / len, uy = (tip.y - from.y) / len;
  // Each wing ends one size back from the tip and 0.6 of it to the side. For a stroke running
  // right with size 34, the ends are 34 back and 20.4 below or above.
  const StrokePoint left{tip.x - size * ux - size * 0.6 * uy, tip.y - size * uy + size * 0.6 * ux};
  const StrokePoint right{tip.x - size * ux + size * 0.6 * uy, tip.y - size * uy - size * 0.6 * ux};
  line(img, left, tip, 5, c);
  line(img, right, tip, 5, c);
}

void label(Image& img, TTF_Font* font, const std::string& text, int x, int y, Rgba c) {
  if (!font) return;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
  if (!s) return;
  engine::SurfacePtr owned(s);
  const Image t = cooker::image_from_surface(s);
  // The pale disc goes under the number, centred on the same point, so it can be read where it
  // crosses strokes or glyph.
  disc(img, x, y, std::max(t.width, t.height) * 0.6, {255, 255, 255, 230});
  cooker::draw_over(img, t, x - t.width / 2, y - t.height / 2);
}

// Strokes are drawn in the pixel coordinates of the glyph's fill, without scaling. Each stroke
// needs at least one point, since its first and last are read unchecked.
Image form_picture(const cooker::LetterGlyph& glyph, const std::vector<cooker::Stroke>& strokes, TTF_Font* font,
                   bool refused) {
  Image img = cooker::tint(glyph.fill, {200, 205, 215, 255});
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgba& p = img.at(x, y);
      const float a = p.a / 255.0f;
      // Lays the grey glyph on white and makes it opaque: a clear pixel turns white, and a red of
      // 200 at alpha 128 becomes 227.
      p = {static_cast<std::uint8_t>(255 - (255 - p.r) * a), static_cast<std::uint8_t>(255 - (255 - p.g) * a),
           static_cast<std::uint8_t>(255 - (255 - p.b) * a), 255};
    }
  for (std::size_t s = 0; s < strokes.size(); ++s) {
    const Rgba c = kStrokeColours[s % std::size(kStrokeColours)];
    const auto& pts = strokes[s].points;
    for (std::size_t i = 1; i < pts.size(); ++i) line(img, pts[i - 1], pts[i], 5, c);
    // The arrowhead points along the last stretch of the stroke.
    const auto samples = cooker::sample_polyline(pts, 2);
    // The direction is taken from the twelfth sample from the end, or the first if there are
    // fewer, so a tiny last segment does not decide it. With 40 samples it runs from index 28 to
    // 39.
    const StrokePoint tip = samples.back(), from = samples[samples.size() - std::min<std::size_t>(samples.size(), 12)];
    arrowhead(img, from, tip, 34, c);
    disc(img, pts.front().x, pts.front().y, 12, c);
  }
  // A second pass, so that no later stroke covers a number.
  for (std::size_t s = 0; s < strokes.size(); ++s)
    label(img, font, std::to_string(s + 1), static_cast<int>(strokes[s].points.front().x) + 30,
          static_cast<int>(strokes[s].points.front().y) - 30, kStrokeColours[s % std::size(kStrokeColours)]);
  if (refused)
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (x < 14 || y < 14 || x >= img.width - 14 || y >= img.height - 14) img.at(x, y) = {230, 0, 0, 255};
  return img;
}

}  // namespace

int draw_stroke_sheet(const std::filesystem::path& content_dir, const std::filesystem::path& out, int first, int last,
                      int cell) {
  cooker::LettersTable letters;
  cooker::StrokesTable strokes;
  cooker::CookError error;
  // The letters come first because reading the strokes needs them; the error printed is that of
  // the first table to fail.
  if (!cooker::read_letters_table(content_dir / "letters.tsv", letters, error) ||
      !cooker::read_strokes_table(content_dir / "strokes.tsv", letters, strokes, error)) {
    std::fprintf(stderr, "%s:%d: %s\n", error.file.c_str(), error.row, error.message.c_str());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(kDigitsFont, 64);
  const int rows = last - first + 1;
  Image sheet(4 * cell, rows * cell);
  // Cells of forms a letter does not have stay plain white.
  for (auto& p : sheet.px) p = {255, 255, 255, 255};
  int refused = 0;
  for (const cooker::LetterRow& row : letters.rows) {
    if (row.ordinal < first || row.ordinal > last) continue;
    for (cooker::LetterForm form : cooker::forms_of(row.letter)) {
      const cooker::FormStrokes* f = strokes.find(row.ordinal, form);
      const cooker::LetterGlyph glyph = cooker::render_trace_form(cooker::kLetterFont, row.letter, form);
      const cooker::StrokeFit fit = cooker::measure_stroke_fit(glyph.fill, f->strokes);
      const std::string problem = cooker::stroke_fit_problem(fit);
      if (!problem.empty()) {
        ++refused;
        std::printf("%d %s (row %d): %s\n", row.ordinal, cooker::form_name(form), f->line, problem.c_str());
      }
      const Image picture = cooker::resample(form_picture(glyph, f->strokes, font, !problem.empty()), cell, cell);
      // Columns right to left, as the forms run in a word: isolated, initial, medial, final.
      const int column = 3 - static_cast<int>(form);
      // Rows follow the ordinal, not the order of the table: with letters from 5 and cells of 160,
      // letter 7 starts at y = 320.
      cooker::draw_over(sheet, picture, column * cell, (row.ordinal - first) * cell);
    }
  }
  if (font) TTF_CloseFont(font);
  std::string message;
  if (!cooker::save_png(sheet, out, message)) {
    std::fprintf(stderr, "contact_sheet: %s\n", message.c_str());
    return 1;
  }
  std::printf("contact_sheet: strokes of letters %d-%d, %d forms refused -> %s\n", first, last, refused,
              out.string().c_str());
  // Refused forms do not make the run fail.
  return 0;
}
