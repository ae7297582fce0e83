#pragma once
// Reading the pixel size an SVG file declares on its root element.
#include <string>

namespace cooker {

struct SvgSize {
  int width = 0, height = 0;
  int line = 0;  // of the root element, for messages
};

// The root <svg>'s width and height ("300", "300px"); zero when missing or not whole pixels.
SvgSize svg_size(const std::string& text);

}  // namespace cooker
