#pragma once
// The order a frame's items are drawn in. A software GL pays for every
// change of texture between two draws (a grown-ups' map of 28 cells, each
// its letter and four marks, changes texture some 170 times a frame), so
// within a run of images those of one texture are drawn one after another,
// as long as no image moves past another that it overlaps on screen: then
// every pixel comes out as in the list's own order.
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

struct DrawnBounds {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels
  std::string_view texture;              // images of one texture share it; a plain fill ""
  bool fixed = false;                    // stays where it is, and nothing moves past it (labels)
};

// Bounds a pixel apart or more do not overlap (filtering reads a texel past the edge).
bool bounds_overlap(const DrawnBounds& a, const DrawnBounds& b);

// Indices into `items` in drawing order. At each step the earliest image
// within `lookahead` of the next one to draw that has the last drawn image's
// texture and overlaps none of the images it would move past goes next;
// without one, the next one in the list does.
std::vector<std::size_t> grouped_draw_order(const std::vector<DrawnBounds>& items, std::size_t lookahead = 48);

}  // namespace engine
