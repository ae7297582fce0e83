#pragma once
// The visible part of an image quad as triangles, for partly filled images
// (progress bars, radial timers). Pure geometry: no SDL here.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

struct FillVertex {
  Vec2 position;  // same space as the quad corners
  Vec2 uv;        // texture coordinates, v down (0 top, 1 bottom)
};

struct FillSpec {
  FillMethod method = FillMethod::None;
  int origin = 0;
  bool clockwise = true;
  float amount = 1;
};

// quad: bottom-left, bottom-right, top-right, top-left (in any space; the
// fill is worked out in the image's own axes, so rotation is honoured).
// Returns a triangle list (3 vertices per triangle); empty when nothing shows.
std::vector<FillVertex> fill_triangles(const Vec2 quad[4], const FillSpec& fill);
// The same into `out` (cleared first), so a renderer can reuse one buffer every frame.
void fill_triangles(const Vec2 quad[4], const FillSpec& fill, std::vector<FillVertex>& out);

}  // namespace engine
