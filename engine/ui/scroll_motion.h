#pragma once
// The small pieces of motion a scroll view is made of, apart so they can be
// checked on their own.
#include <cmath>

namespace engine {

// How far content must move along one axis to sit properly in the view:
// content larger than the view must cover it; smaller content rests at the
// place its pivot gives (0 at the low edge, 1 at the high one). Arguments are
// the low and high edges of each along the axis.
float edge_correction(float content_min, float content_max, float view_min, float view_max, float pivot);

// How far content pulled `over` units past an edge is drawn past it: about
// half the pull for small pulls, never more than half the view.
float rubber_band(float over, float view_size);

// Moves `value` toward `target` as a critically damped spring that takes
// about `smooth_time` seconds; `velocity` carries over between frames.
float spring_toward(float value, float target, float& velocity, float smooth_time, float dt);

}  // namespace engine
