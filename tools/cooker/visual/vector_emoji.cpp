/*
 * Finds an emoji's SVG by its code points and rasterises it so that its ink, not its declared box,
 * fills the wanted size. Rendering draws twice: a large probe measures the ink, then a second
 * drawing at the computed scale is cropped and centred on the canvas. Failures are thrown as
 * std::string, not as exception objects, so callers have to catch that type.
 */
#include "tools/cooker/visual/vector_emoji.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/sdl/utf8.h"

namespace cooker {

namespace {

// The probe drawing that finds the ink: big enough that a one-pixel error is small.
constexpr int kProbeSize = 720;

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The width of the SVG's own coordinates: its viewBox, else its width.
double svg_units_wide(const std::string& text) {
  const std::size_t at = text.find("viewBox=\"");
  if (at != std::string::npos) {
    double x = 0, y = 0, w = 0, h = 0;
    // The longer side counts, since the drawing is asked to fit a square.
    if (std::sscanf(text.c_str() + at + 9, "%lf %lf %lf %lf", &x, &y, &w, &h) == 4 && w > 0 && h > 0)
      return std::max(w, h);
  }
  const std::size_t wat = text.find("width=\"");
  return wat == std::string::npos ? 0 : std::atof(text.c_str() + wat + 7);
}

// `size` is the side of the square the picture is fitted into.
Image draw(const std::string& text, int size) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  engine::SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, size, size));
  SDL_RWclose(rw);
  if (!surface) throw std::string("cannot draw the SVG: ") + IMG_GetError();
  return image_from_surface(surface.get());
}

}  // namespace

std::string emoji_file_stem(const std::string& emoji, bool keep_selectors) {
  std::string stem;
  for (char32_t cp : engine::utf8_decode(emoji)) {
    if (cp == 0xFE0F && !keep_selectors) continue;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(cp));
    if (!stem.empty()) stem += '-';
    stem += buf;
  }
  return stem;
}

std::filesystem::path VectorEmoji::file_for(const std::string& emoji) const {
  if (emoji.empty()) throw std::string("an empty emoji");
  // The full name is tried first, then the one without selectors: a heart with U+FE0F looks for
  // "2764-fe0f.svg", then "2764.svg".
  for (bool keep : {true, false}) {
    const std::filesystem::path file = folder_ / (emoji_file_stem(emoji, keep) + ".svg");
    if (std::filesystem::is_regular_file(file)) return file;
  }
  throw "no vector picture " + emoji_file_stem(emoji, true) + ".svg in " + folder_.string();
}

VectorPicture VectorEmoji::render(const std::string& emoji, int canvas, int box) const {
  const std::string text = read_text(file_for(emoji));
  const double units = svg_units_wide(text);
  if (units <= 0) throw std::string("the SVG has no viewBox or width");
  // Where the ink lies, in the SVG's units, from a probe drawing.
  const Image probe = draw(text, kProbeSize);
  const Box ink = ink_box(alpha_of(probe), 0);
  if (ink.empty()) throw std::string("the SVG draws nothing");
  const double probe_scale = probe.width / units;
  // Back to SVG units. With 36 units across 720 pixels the probe scale is 20, so ink 600 pixels
  // wide is 30 units; a box of 60 then gives a scale of 2 and a drawing of 72 pixels.
  const double ink_w = ink.width() / probe_scale, ink_h = ink.height() / probe_scale;
  // Drawn again at the scale that fits the ink into the box, then cropped to it.
  const double scale = box / std::max(ink_w, ink_h);
  const int size = static_cast<int>(std::lround(units * scale));
  const Image full = draw(text, size);
  // Measured from the drawing itself, because rounding `size` shifts the scale slightly from the
  // one computed.
  const double real_scale = full.width / units;
  const Box fine = ink_box(alpha_of(full), 0);
  if (fine.empty()) throw std::string("the SVG draws nothing");
  VectorPicture out;
  out.image = Image(canvas, canvas);
  // Negative when the ink is larger than the canvas; the bounds check in the loop then crops the
  // overhang.
  const int x = (canvas - fine.width()) / 2, y = (canvas - fine.height()) / 2;
  for (int j = 0; j < fine.height(); ++j)
    for (int i = 0; i < fine.width(); ++i) {
      const int cx = x + i, cy = y + j;
      if (cx >= 0 && cy >= 0 && cx < canvas && cy < canvas) out.image.at(cx, cy) = full.at(fine.x0 + i, fine.y0 + j);
    }
  out.scale = real_scale;
  // Column fine.x0 of the drawing lands on canvas column x, so ink starting at 6 and placed at 20
  // gives an offset of 14.
  out.offset_x = x - fine.x0;
  out.offset_y = y - fine.y0;
  return out;
}

}  // namespace cooker
