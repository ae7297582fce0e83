/*
 * Keeps images of one texture together without changing what covers what. The list is cut at fixed
 * items, and each run between them is emptied greedily, favouring the texture just drawn.
 */
#include "engine/sdl/draw_order.h"

namespace engine {

bool bounds_overlap(const DrawnBounds& a, const DrawnBounds& b) {
  constexpr float kApart = 1;
  // With a box ending at x 10, one starting at 10.5 overlaps it and one starting at 11 does not.
  return a.x0 < b.x1 + kApart && b.x0 < a.x1 + kApart && a.y0 < b.y1 + kApart && b.y0 < a.y1 + kApart;
}

std::vector<std::size_t> grouped_draw_order(const std::vector<DrawnBounds>& items, std::size_t lookahead) {
  std::vector<std::size_t> order;
  order.reserve(items.size());
  std::vector<std::size_t> left, passed;
  for (std::size_t start = 0; start < items.size();) {
    if (items[start].fixed) {
      order.push_back(start++);
      continue;
    }
    std::size_t end = start;
    while (end < items.size() && !items[end].fixed) ++end;
    left.clear();
    for (std::size_t i = start; i < end; ++i) left.push_back(i);
    std::string_view texture = items[start].texture;
    while (!left.empty()) {
      // Place 0 is the fallback: it moves past nothing, so it can always go next.
      std::size_t pick = 0;
      passed.clear();
      for (std::size_t k = 0; k < left.size() && k < lookahead; ++k) {
        const DrawnBounds& candidate = items[left[k]];
        if (candidate.texture == texture) {
          bool blocked = false;
          for (std::size_t p : passed) blocked = blocked || bounds_overlap(items[p], candidate);
          if (!blocked) {
            pick = k;
            break;
          }
        }
        // A blocked candidate lands here too, since later ones would also move past it.
        passed.push_back(left[k]);
      }
      order.push_back(left[pick]);
      texture = items[left[pick]].texture;
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    start = end;
  }
  return order;
}

}  // namespace engine
