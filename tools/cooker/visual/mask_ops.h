#pragma once
// Shape analysis on coverage masks: connected regions and distances.
#include <cstdint>
#include <vector>

#include "tools/cooker/visual/image.h"

namespace cooker {

struct Regions {
  std::vector<int> label;  // per pixel: -1 off, else the region's index
  std::vector<int> area;   // pixels per region
  std::vector<Box> boxes;
  int count() const { return static_cast<int>(area.size()); }
};

// 8-connected regions of the pixels where `on` is non-zero (width × height, row-major).
Regions find_regions(const std::vector<std::uint8_t>& on, int width, int height);

// Euclidean distance from every pixel to the nearest pixel where `on` is non-zero
// (0 on those pixels).
std::vector<float> distance_to(const std::vector<std::uint8_t>& on, int width, int height);

// Pixels of the mask at or above `threshold`, as 0/1.
std::vector<std::uint8_t> binary(const Mask& mask, int threshold);

// A soft copy of the mask (three box passes, close to a Gaussian of about `radius`).
Mask blur(const Mask& mask, int radius);
// The mask moved by (dx, dy) on the same canvas.
Mask shift(const Mask& mask, int dx, int dy);

}  // namespace cooker
