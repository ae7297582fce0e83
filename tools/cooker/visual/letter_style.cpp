/*
 * Colours masks and cut labels into finished images. The letter, piece, hint and contour painters
 * share one scheme: distance_to gives each pixel its distance from some edge, a clamped ramp turns
 * that into a weight, and mix blends two colours by it. Blending mixes alpha too, so each of them
 * sets alpha afterwards. paint_piece and paint_button take a letter that is already painted.
 */
#include "tools/cooker/visual/letter_style.h"

#include <algorithm>
#include <cmath>

#include "tools/cooker/visual/mask_ops.h"

namespace cooker {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Distance of every pixel inside the mask to its edge.
std::vector<float> depth(const Mask& m) {
  std::vector<std::uint8_t> outside(m.v.size());
  // Half coverage is the edge. The canvas border does not count as outside, so a letter touching
  // it has no edge there.
  for (std::size_t i = 0; i < outside.size(); ++i) outside[i] = m.v[i] < 128;
  return distance_to(outside, m.width, m.height);
}

}  // namespace

Image paint_letter(const Mask& fill, const LetterColours& colours) {
  Image out(fill.width, fill.height);
  const Box ink = ink_box(fill);
  if (ink.empty()) return out;
  const auto d = depth(fill);
  const Rgba top = mix(colours.base, kWhite, 0.28f);
  // Light from the upper left: a gloss line just inside the upper edges.
  const Mask lit = shift(fill, 4, 5);
  // Ink 375 pixels high gives a rim of 5; short letters keep at least 3.
  const float rim = std::max(3.0f, static_cast<float>(ink.height()) / 75.0f);
  for (int y = ink.y0; y < ink.y1; ++y) {
    // The factor 1.3 ends the fade at about 77% of the height; below that the body is the plain
    // base colour.
    const float t = clamp01(static_cast<float>(y - ink.y0) / static_cast<float>(ink.height()) * 1.3f);
    const Rgba body = mix(top, colours.base, t * t * (3 - 2 * t));
    for (int x = ink.x0; x < ink.x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * fill.width + x;
      if (!fill.v[i]) continue;
      Rgba c = body;
      const float inner = d[i];
      // With a rim of 5 the line fades in from depth 3 to 5 and out from 11 to 14. The last factor
      // keeps it only where the letter moved 4 right and 5 down does not cover, which is along the
      // upper and left edges.
      const float gloss =
          clamp01((inner - rim * 0.6f) / 2) * clamp01(1 - (inner - rim * 2.2f) / 3) * (1 - lit.v[i] / 255.0f);
      c = mix(c, kWhite, 0.7f * gloss);
      // Full at depth 1 or less, gone at rim + 1. It is mixed in after the gloss, so the rim
      // darkens the gloss where they meet.
      const float edge = clamp01(1 - (inner - 1) / rim);
      c = mix(c, colours.dark, 0.85f * edge);
      c.a = fill.v[i];
      out.px[i] = c;
    }
  }
  return out;
}

Image paint_piece(const Image& letter, const PieceCut& cut, int k, const LetterColours& colours) {
  Image out(letter.width, letter.height);
  std::vector<std::uint8_t> others(cut.label.size());
  // Label 0 belongs to no piece and is left out, so the letter's own outer edge gets no seam.
  for (std::size_t i = 0; i < others.size(); ++i) others[i] = cut.label[i] && cut.label[i] != k;
  // The seam below is full at distance 1, 0.75 at 2, 0.25 at 3 and gone at 4. With no other piece
  // the distances are huge and no seam appears.
  const auto near_other = distance_to(others, letter.width, letter.height);
  for (std::size_t i = 0; i < out.px.size(); ++i) {
    if (cut.label[i] != k) continue;
    Rgba c = letter.px[i];
    // A seam where the piece was cut from its neighbours, so the pieces read as pieces.
    const float seam = clamp01(1 - (near_other[i] - 1.5f) / 2.0f);
    const std::uint8_t a = c.a;
    c = mix(c, colours.dark, 0.8f * seam);
    c.a = a;
    out.px[i] = c;
  }
  return out;
}

Image paint_hint(const Mask& fill, const PieceCut& cut, int k, const LetterColours& colours) {
  Image out(fill.width, fill.height);
  std::vector<std::uint8_t> not_mine(cut.label.size());
  // Other pieces count as outside here, so the line follows the cuts as well as the letter's edge.
  for (std::size_t i = 0; i < not_mine.size(); ++i) not_mine[i] = cut.label[i] != k || fill.v[i] < 128;
  const auto inner = distance_to(not_mine, fill.width, fill.height);
  Rgba line = mix(colours.base, kWhite, 0.3f);
  for (std::size_t i = 0; i < out.px.size(); ++i) {
    if (cut.label[i] != k) continue;
    const float edge = clamp01(1 - (inner[i] - 2.5f) / 1.5f);
    Rgba c = mix(colours.pale, line, edge);
    // Full coverage gives 140 inside the slot and 242 on its line.
    c.a = static_cast<std::uint8_t>(std::lround(fill.v[i] * (0.55f + 0.4f * edge)));
    out.px[i] = c;
  }
  return out;
}

Image paint_outline(const Mask& stroke, const LetterColours& colours) { return tint(stroke, colours.line); }

Image paint_button(const Image& letter, int width, int height) {
  Image out(width, height);
  const Box ink = ink_box(alpha_of(letter));
  if (ink.empty()) return out;
  const int margin = std::max(6, width / 22);
  // A 224 × 200 face has a margin of 10. Ink of 400 × 300 gives min(0.51, 0.6), so it is drawn 204
  // × 153 at (10, 23). Small ink gets a scale above 1 and is enlarged.
  const double scale = std::min(static_cast<double>(width - 2 * margin) / ink.width(),
                                static_cast<double>(height - 2 * margin) / ink.height());
  const int w = std::max(1, static_cast<int>(std::lround(ink.width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(ink.height() * scale)));
  const Image small = resample(letter, ink, w, h);
  const int x = (width - w) / 2, y = (height - h) / 2;
  Mask shadow = place(alpha_of(small), width, height, x, y + std::max(2, height / 60));
  shadow = blur(shadow, std::max(2, height / 50));
  draw_over(out, tint(shadow, {60, 40, 20, 90}), 0, 0);
  draw_over(out, small, x, y);
  return out;
}

Image paint_silhouette(const Mask& shape) { return tint(shape, {34, 40, 74, 150}); }

Image paint_contour(const Mask& shape, float line_width) {
  Image out(shape.width, shape.height);
  const auto inside = binary(shape, 128);
  const auto away = distance_to(inside, shape.width, shape.height);
  std::vector<std::uint8_t> outside(inside.size());
  for (std::size_t i = 0; i < inside.size(); ++i) outside[i] = !inside[i];
  const auto deep = distance_to(outside, shape.width, shape.height);
  const Rgba line{70, 80, 120, 235}, fill{255, 255, 255, 110};
  for (std::size_t i = 0; i < out.px.size(); ++i) {
    // Signed distance to the contour: negative inside.
    const float s = inside[i] ? 0.5f - deep[i] : away[i] - 0.5f;
    // The pixels on either side of the contour have s = -0.5 and 0.5. A line_width of 4 is solid
    // up to 1.5 away and gone at 2.5.
    const float on_line = clamp01(line_width / 2 + 0.5f - std::fabs(s));
    const float in_fill = clamp01(0.5f - s);
    Rgba c = mix(fill, line, on_line);
    // The stronger of the two wins, so the faint fill never thins the line: 110 deep inside, 235
    // on the line, 0 well outside.
    c.a = static_cast<std::uint8_t>(std::lround(std::max(fill.a * in_fill, line.a * on_line)));
    out.px[i] = c;
  }
  return out;
}

}  // namespace cooker
