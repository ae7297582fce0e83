#pragma once
// The orthographic camera. The view looks straight down the z axis at the
// camera's x and y; its rotation is not applied, since the game's scenes are
// flat. By default it follows the canvas scale, so a screen point lands on the
// canvas point drawn under it and world units are canvas units.
//
// The main camera is the first enabled camera, in tree order, on an active
// object tagged "MainCamera" (the tag stays a plain tag: the game keeps its
// scene controllers on that object too); when there is none, the first
// enabled camera on any active object.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/view.h"

namespace engine {

template <class T>
class TypeBuilder;
class World;

inline constexpr const char* kMainCameraTag = "MainCamera";

class Camera : public Component {
 public:
  bool follow_canvas = true;
  float half_height = 540;  // world units from the centre to the top edge, when not following the canvas
  Color background{0, 0, 0, 1};

  static void describe(TypeBuilder<Camera>& t);

  // The view for a screen of this many pixels.
  View view(Vec2 screen_size) const;
  // The view for the screen the world is laid out for.
  View view() const;

  // A screen point (pixels, y up) at `depth` in front of the camera: depth 0
  // is the camera's own plane, so x and y are what a drag needs.
  Vec3 screen_to_world(Vec2 screen, float depth = 0) const;
  Vec2 world_to_screen(Vec3 world) const;
};

Camera* main_camera(World& world);
// The main camera's view, or with no camera the one it would have at the origin.
View main_view(World& world);

// A canvas point is a world point with z 0; these use the main view.
Vec2 canvas_to_screen(World& world, Vec2 canvas_point);
Vec2 screen_to_canvas(World& world, Vec2 screen_point);

}  // namespace engine
