#pragma once
// Splitting one region of a shape (the body of a letter) into k connected
// pieces of about even size with short, straight cuts: cuts are proposed
// along directions and along distances inside the region, the best few are
// tidied (strays joined to a neighbour, cuts straightened across the stroke)
// and judged again.
#include <cstdint>
#include <vector>

#include "tools/cooker/visual/mask_ops.h"

namespace cooker {

// A region cut out of the glyph for splitting, in its own bounding box.
struct Patch {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<std::uint8_t> on;  // 0/1
  int area = 0;
  int index(int x, int y) const { return y * w + x; }
};

// The patch of the `members` regions of `r` (a label image `width` wide).
Patch patch_of(const Regions& r, const std::vector<int>& members, int width);

// The patch's pixels labelled 1..k (0 off the patch); a piece under
// `min_share` of the patch's area is taken only when nothing better exists.
std::vector<std::uint8_t> split_region(const Patch& p, int k, double min_share);

}  // namespace cooker
