#pragma once
// World points to renderer pixels for one draw list. World y goes up, SDL's
// pixel y goes down. When the renderer's real output differs from the size
// the list was built for (a resize between frames), the picture is stretched
// to the output rather than cut.
#include "engine/core/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

struct ScreenMapping {
  Vec2 view_center{};
  float pixels_per_unit = 1;
  Vec2 list_size{1920, 1080};
  Vec2 output_size{1920, 1080};

  static ScreenMapping of(const DrawList& list, Vec2 output) {
    ScreenMapping m{list.view_center, list.pixels_per_unit, list.screen_size, output};
    if (m.list_size.x <= 0 || m.list_size.y <= 0) m.list_size = output;
    return m;
  }

  Vec2 to_screen(Vec3 world) const {
    float sx = output_size.x / list_size.x, sy = output_size.y / list_size.y;
    return {((world.x - view_center.x) * pixels_per_unit + list_size.x * 0.5f) * sx,
            (list_size.y * 0.5f - (world.y - view_center.y) * pixels_per_unit) * sy};
  }

  // Output pixels per world unit, vertically (text sizes follow the height).
  float pixel_scale() const { return pixels_per_unit * output_size.y / list_size.y; }
};

}  // namespace engine
