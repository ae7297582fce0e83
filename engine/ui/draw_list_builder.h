#pragma once
// Turns the scene tree into one frame's draw list: the active tree in tree
// order (parents before children, children in order), one item per enabled
// image and text label, so later items lie on top. Branches under a hidden
// object are left out.
#include "engine/core/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

class World;
class Camera;

DrawList build_draw_list(World& world, const Camera& camera, Vec2 screen_size);
// With the main camera, or the default view when the world has none.
DrawList build_draw_list(World& world, Vec2 screen_size);
// Adds to `list` the labels (with text) under hidden objects, in tree order,
// placed and sized as they would draw if their objects were shown.
void add_hidden_labels(World& world, DrawList& list);

}  // namespace engine
