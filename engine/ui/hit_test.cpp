#include "engine/ui/hit_test.h"

#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

namespace engine {

namespace {

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// A shown image takes presses like a sheet of paper: a panel over the menu
// keeps taps from reaching the buttons under it. Decorations that should let
// taps through turn raycast_target off.
bool image_takes_press(const Object& o) {
  for (Component* c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* i = dynamic_cast<Image*>(c); i && i->raycast_target) return true;
  }
  return false;
}

void pick_in(Object* o, const View& view, Vec2 p, Object*& best) {
  if (o->destroyed() || !o->active_self()) return;
  if (takes_press_at(*o, view, p)) best = o;
  for (Object* c : o->children()) pick_in(c, view, p, best);
}

}  // namespace

bool quad_contains(const View& view, const Vec3 corners[4], Vec2 p) {
  Vec2 s[4];
  for (int i = 0; i < 4; ++i) s[i] = view.world_to_screen(corners[i].xy());
  // Signed area tells the winding; a mirrored object winds the other way.
  float area = 0;
  for (int i = 0; i < 4; ++i) area += cross2(s[i], s[(i + 1) % 4]);
  if (std::fabs(area) < 1e-6f) return false;
  float sign = area > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    Vec2 edge = s[(i + 1) % 4] - s[i];
    if (cross2(edge, p - s[i]) * sign < -1e-4f) return false;
  }
  return true;
}

bool takes_press_at(const Object& o, const View& view, Vec2 p) {
  Vec3 corners[4];
  // An object with colliders is governed by them alone: switching its
  // colliders off is how a piece stops being picked up, whatever it shows.
  bool has_collider = false;
  for (Component* c : o.components()) {
    auto* box = dynamic_cast<BoxCollider*>(c);
    if (!box) continue;
    has_collider = true;
    if (!box->enabled()) continue;
    box->world_corners(corners);
    if (quad_contains(view, corners, p)) return true;
  }
  if (has_collider || !o.has_rect() || !image_takes_press(o)) return false;
  o.world_corners(corners);
  return quad_contains(view, corners, p);
}

Object* pick_object(World& world, const View& view, Vec2 p) {
  Object* best = nullptr;
  for (Object* r : world.roots()) pick_in(r, view, p, best);
  return best;
}

}  // namespace engine
