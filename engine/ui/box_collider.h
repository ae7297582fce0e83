#pragma once
// The box a press must land in for an object to get pointer events. By
// default it is the object's rectangle; it can have its own size and centre.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class TypeBuilder;

class BoxCollider : public Component {
 public:
  bool fit_rect = true;  // take the rectangle; otherwise size and offset below
  Vec2 size{100, 100};
  Vec2 offset{};  // centre of the box in the object's own space

  static void describe(TypeBuilder<BoxCollider>& t);

  LocalRect local_box() const;
  // Corners in world space: bottom-left first, counter-clockwise.
  void world_corners(Vec3 out[4]) const;
};

}  // namespace engine
