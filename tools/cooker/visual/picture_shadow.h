#pragma once
// The dark place a picture is matched to. A shape alone is often no help (an
// envelope is a rectangle, a moon or a ball a circle), so the shadow keeps the
// picture's inner lines, where one colour meets another, as lighter lines.
#include "tools/cooker/visual/image.h"

namespace cooker {

struct ShadowLook {
  static constexpr Rgba kColour{34, 40, 74, 150};  // as every dark place
  static constexpr std::uint8_t kLineAlpha = 55;   // the lines are see-through
  static constexpr int kLineStep = 24;             // colour step (r+g+b) where a line begins
  static constexpr int kFullStep = 64;             // ... and where it is fully drawn
};

// Where the picture's colour changes across a line, 0..255, drawn about
// 4 pixels wide; only inside the picture, never along its outer edge.
Mask inner_lines(const Image& picture);
Image paint_picture_shadow(const Image& picture);

}  // namespace cooker
