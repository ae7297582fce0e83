#include "tools/cooker/visual/picture_shadow.h"

#include <algorithm>
#include <cstdlib>

namespace cooker {

namespace {

// Solid enough that its colour is the picture's, not a soft edge's.
constexpr std::uint8_t kSolid = 200;

int step_between(const Rgba& a, const Rgba& b) {
  if (a.a < kSolid || b.a < kSolid) return 0;
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

Mask inner_lines(const Image& picture) {
  const int w = picture.width, h = picture.height;
  Mask edge(w, h);
  // Across two pixels, so a step softened over one pixel counts in full.
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      if (picture.at(x, y).a < kSolid) continue;
      const int step = std::max(step_between(picture.at(x - 1, y), picture.at(x + 1, y)),
                                step_between(picture.at(x, y - 1), picture.at(x, y + 1)));
      const int strength = (step - ShadowLook::kLineStep) * 255 / (ShadowLook::kFullStep - ShadowLook::kLineStep);
      edge.at(x, y) = static_cast<std::uint8_t>(std::clamp(strength, 0, 255));
    }
  // One pixel wider on every side: a line of about four that still reads
  // drawn at three quarters of its size.
  Mask lines(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t most = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) most = std::max(most, edge.get(x + dx, y + dy));
      lines.at(x, y) = most;
    }
  return lines;
}

Image paint_picture_shadow(const Image& picture) {
  const Mask lines = inner_lines(picture);
  Image out(picture.width, picture.height);
  const Rgba c = ShadowLook::kColour;
  for (std::size_t i = 0; i < out.px.size(); ++i) {
    const int shape = picture.px[i].a;
    if (shape == 0) continue;
    const int alpha = c.a - (c.a - ShadowLook::kLineAlpha) * lines.v[i] / 255;
    out.px[i] = {c.r, c.g, c.b, static_cast<std::uint8_t>(alpha * shape / 255)};
  }
  return out;
}

}  // namespace cooker
