#pragma once
// How world points map to screen pixels: an axis-aligned orthographic view.
// Screen points are pixels from the bottom-left corner, y up.
#include "engine/core/math.h"

namespace engine {

struct View {
  Vec2 center{};              // world point at the screen's centre
  float pixels_per_unit = 1;  // screen pixels per world unit
  Vec2 screen_size{1920, 1080};

  Vec2 world_to_screen(Vec2 world) const { return (world - center) * pixels_per_unit + screen_size * 0.5f; }
  Vec2 screen_to_world(Vec2 screen) const { return center + (screen - screen_size * 0.5f) / pixels_per_unit; }
};

}  // namespace engine
