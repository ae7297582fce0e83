#pragma once
// One frame of the game's draw log (app/draw_log.h) read back, so the bare
// reference can draw the very items the game drew on a screen.
#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct DrawnItem {
  enum class Kind { Image, Text } kind = Kind::Image;
  // Images: the cooked file ("" for a plain rectangle), its raster size for
  // SVG, the screen corners (bottom-left, bottom-right, top-right, top-left)
  // and the texture window (u, v up, width, height).
  std::string file;
  int width = 0, height = 0;
  std::array<float, 8> corners{};
  std::array<float, 4> window{0, 0, 1, 1};
  // Labels: pixel size, wrap width (0: none), top-left corner and box.
  int pixel_size = 0, wrap = 0;
  float x = 0, y = 0, w = 0, h = 0;
  std::string text;
  std::array<std::uint8_t, 4> color{255, 255, 255, 255};
};

struct DrawnFrame {
  std::vector<DrawnItem> items;
  std::string error;  // empty when read well
};

// The items logged for `phase`; an error when the phase is not there or a
// line of it is broken.
DrawnFrame read_drawn_frame(std::istream& in, std::string_view phase);

// Screen pixels the images cover, overlaps counted twice (as the frame log counts).
double covered_pixels(const DrawnFrame& frame);

}  // namespace bench
