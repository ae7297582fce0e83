#pragma once
// Finding what the pointer is over. Tests run in screen space on the world
// corners of each box, so rotated and scaled objects hit where they are drawn.
#include "engine/core/math.h"
#include "engine/ui/view.h"

namespace engine {

class Object;
class World;

// Whether a screen point lies inside (or on the edge of) the quad whose world
// corners are given in order around it. A quad squashed flat contains nothing.
bool quad_contains(const View& view, const Vec3 corners[4], Vec2 screen_point);

// Whether the object takes a press at the point. An object with box
// colliders is hit inside its enabled boxes only (none enabled: never);
// an object without any is hit inside its rectangle when it shows an
// enabled raycast-target image.
bool takes_press_at(const Object& object, const View& view, Vec2 screen_point);

// The topmost object taking a press at the point: the last one drawn, that
// is the latest in tree order among active objects. nullptr when none.
Object* pick_object(World& world, const View& view, Vec2 screen_point);

}  // namespace engine
