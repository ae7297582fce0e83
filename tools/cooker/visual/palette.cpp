#include "tools/cooker/visual/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace cooker {

namespace {

Rgba from_hsv(double h, double s, double v) {
  h = std::fmod(h, 360.0);
  if (h < 0) h += 360;
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  if (h < 60)
    r = c, g = x;
  else if (h < 120)
    r = x, g = c;
  else if (h < 180)
    g = c, b = x;
  else if (h < 240)
    g = x, b = c;
  else if (h < 300)
    r = x, b = c;
  else
    r = c, b = x;
  auto to8 = [&](double u) { return static_cast<std::uint8_t>(std::lround(std::clamp(u + m, 0.0, 1.0) * 255)); };
  return {to8(r), to8(g), to8(b), 255};
}

double luminance(Rgba c) {
  auto lin = [](std::uint8_t u) {
    const double s = u / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The wheel with the yellow-greens and the greens squeezed: they turn muddy
// once darkened enough to read, and the eye tells fewer greens apart.
double hue_at(double t) {
  struct Stop {
    double t, hue;
  };
  static constexpr Stop stops[] = {{0.00, 350}, {0.10, 372}, {0.20, 398}, {0.26, 410}, {0.30, 450},
                                   {0.44, 510}, {0.62, 560}, {0.80, 640}, {1.00, 710}};
  for (std::size_t i = 1; i < std::size(stops); ++i)
    if (t <= stops[i].t) {
      const double u = (t - stops[i - 1].t) / (stops[i].t - stops[i - 1].t);
      return stops[i - 1].hue + u * (stops[i].hue - stops[i - 1].hue);
    }
  return stops[std::size(stops) - 1].hue;
}

}  // namespace

Rgba mix(Rgba a, Rgba b, float t) {
  auto m = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

double contrast(Rgba a, Rgba b) {
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

std::string hex(Rgba c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

LetterColours letter_colours(int ordinal, int count) {
  count = std::max(1, count);
  // Neighbours in the alphabet sit far apart on the wheel (11 of 28 steps), so
  // letters side by side on the selection screen never look alike.
  const int step = count == 28 ? 11 : 1;
  const double t = ((ordinal - 1) * step % count) / static_cast<double>(count);
  return colours_of_hue(std::fmod(hue_at(t), 360.0));
}

LetterColours candidate_colours() { return colours_of_hue(kCandidateHue); }

LetterColours colours_of_hue(double hue) {
  const Rgba board{255, 248, 231, 255};  // the cream of the board frame and the letter tiles
  // Golden yellows keep their full saturation: darkened they turn to mustard.
  const double saturation = hue > 30 && hue < 75 ? 0.98 : 0.82;
  Rgba base = from_hsv(hue, saturation, 0.97);
  for (double v = 0.97; v > 0.4 && contrast(base, board) < 2.2; v -= 0.01) base = from_hsv(hue, saturation, v);
  LetterColours c;
  c.base = base;
  c.light = mix(base, {255, 255, 255, 255}, 0.45f);
  c.dark = mix(base, {30, 20, 50, 255}, 0.45f);
  c.line = mix(base, {40, 30, 60, 255}, 0.55f);
  c.pale = mix(base, {255, 255, 255, 255}, 0.72f);
  return c;
}

}  // namespace cooker
