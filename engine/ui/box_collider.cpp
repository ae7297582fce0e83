/*
 * Works out the box that presses are tested against, first in the object's own space and then as
 * four world corners.
 */
#include "engine/ui/box_collider.h"

#include "engine/core/type_registry.h"

namespace engine {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.field("fit_rect", &BoxCollider::fit_rect).field("size", &BoxCollider::size).field("offset", &BoxCollider::offset);
}

LocalRect BoxCollider::local_box() const {
  if (fit_rect) {
    LocalRect r = object().rect();
    // The offset still shifts the rectangle here; only size is ignored.
    return {r.min + offset, r.size};
  }
  // The offset is the centre, so size 100 x 100 at offset (0, 0) starts at (-50, -50).
  return {offset - size * 0.5f, size};
}

void BoxCollider::world_corners(Vec3 out[4]) const {
  LocalRect r = local_box();
  Affine m = object().local_to_world();
  out[0] = m.apply({r.min.x, r.min.y, 0});
  out[1] = m.apply({r.max().x, r.min.y, 0});
  out[2] = m.apply({r.max().x, r.max().y, 0});
  out[3] = m.apply({r.min.x, r.max().y, 0});
}

}  // namespace engine
