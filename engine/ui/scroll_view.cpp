/*
 * Moves a content rectangle under a view, by drag while the pointer has it and in late_update
 * otherwise. The pointer calls come in the order press, begin_drag, drag, end_drag; during a drag
 * late_update only measures speed, and afterwards that speed carries the content on or a spring
 * pulls it back. Edges are measured in view space but positions are written in the content's
 * parent space, so corrections are converted in between.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/camera.h"
#include "engine/ui/scroll_drag_listener.h"
#include "engine/ui/scroll_motion.h"

namespace engine {

namespace {
float& axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

void ScrollView::describe(TypeBuilder<ScrollView>& t) {
  t.field("content", &ScrollView::content)
      .field("viewport", &ScrollView::viewport)
      .field("horizontal", &ScrollView::horizontal)
      .field("vertical", &ScrollView::vertical)
      .field("movement", &ScrollView::movement)
      .field("elasticity", &ScrollView::elasticity)
      .field("inertia", &ScrollView::inertia)
      .field("deceleration_rate", &ScrollView::deceleration_rate)
      .field("velocity", &ScrollView::velocity)
      .operation("StopMovement", &ScrollView::stop_movement);
}

Object* ScrollView::content_object() const {
  Object* c = content.get();
  return c && !c->destroyed() ? c : nullptr;
}

Object* ScrollView::view_object() const {
  Object* v = viewport.get();
  return v && !v->destroyed() ? v : &object();
}

LocalRect ScrollView::content_in_view() const {
  Object* c = content_object();
  if (!c) return {};
  Vec3 corners[4];
  c->world_corners(corners);
  Affine to_view = view_object()->world_to_local();
  // Rotated content is measured by the upright box around its four corners in view space.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& w : corners) {
    Vec2 p = to_view.apply(w).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi - lo};
}

Vec2 ScrollView::view_to_parent(Vec2 v) const {
  Vec3 w = view_object()->local_to_world().apply_vector(Vec3(v));
  return world_to_parent(w.xy());
}

// Converts a displacement, not a position; for content without a parent it stays in world units.
Vec2 ScrollView::world_to_parent(Vec2 v) const {
  Object* c = content_object();
  Object* parent = c ? c->parent() : nullptr;
  return parent ? parent->world_to_local().apply_vector(Vec3(v)).xy() : v;
}

Vec2 ScrollView::correction() const {
  Object* c = content_object();
  if (!c) return {};
  LocalRect cr = content_in_view();
  LocalRect vr = view_object()->rect();
  Vec2 pivot = c->pivot();
  Vec2 fix{edge_correction(cr.min.x, cr.max().x, vr.min.x, vr.max().x, pivot.x),
           edge_correction(cr.min.y, cr.max().y, vr.min.y, vr.max().y, pivot.y)};
  // An axis that may not scroll is never corrected, even with its content off the edge.
  return axes(view_to_parent(fix));
}

void ScrollView::move_content(Vec2 anchored) {
  if (Object* c = content_object()) c->set_anchored_position(anchored);
}

template <class F>
void ScrollView::tell_listeners(F&& f) {
  // Components are found again by handle, since a listener may destroy others while being told.
  std::vector<HandleId> ids;
  for (Component* c : object().components()) ids.push_back(c->handle_id());
  for (HandleId id : ids) {
    auto* c = static_cast<Component*>(HandleTable::instance().find(id));
    if (!c || !c->active_and_enabled()) continue;
    if (auto* l = dynamic_cast<ScrollDragListener*>(c)) f(*l);
  }
}

void ScrollView::press() { stop_movement(); }

void ScrollView::begin_drag(const PointerEvent& e) {
  if (!active_and_enabled()) return;
  dragging_ = true;
  velocity = {};
  if (Object* c = content_object()) content_start_ = c->anchored_position();
  tell_listeners([&](ScrollDragListener& l) { l.on_begin_drag(e); });
}

void ScrollView::drag(const PointerEvent& e) {
  if (!dragging_ || !active_and_enabled()) return;
  tell_listeners([&](ScrollDragListener& l) { l.on_drag(e); });
  Object* c = content_object();
  // A listener may just have destroyed the content or this view.
  if (!c || destroyed()) return;
  // The whole way from the press, so content and pointer travel alike.
  View v = main_view(world());
  Vec2 moved = v.screen_to_world(e.screen_position) - v.screen_to_world(e.press_screen_position);
  // This includes the stretch moved before the drag threshold was reached, which the content makes
  // up on its first step.
  Vec2 raw = content_start_ + axes(world_to_parent(moved));
  // Placed at the raw spot first because correction measures the content where it stands.
  move_content(raw);
  if (movement == ScrollMovement::Unrestricted) return;
  Vec2 fix = correction();
  if (movement == ScrollMovement::Clamped) {
    move_content(raw + fix);
    return;
  }
  // Past an edge the content gives way less and less.
  LocalRect vr = view_object()->rect();
  // The full fix puts the content at the edge, and subtracting the band lets it back out. With
  // equal scales, 100 past the low edge of a 400 wide view gives fix -100 and band -40, so it
  // shows 40 past.
  Vec2 shown = raw + fix;
  for (int a = 0; a < 2; ++a)
    if (axis(fix, a) != 0) axis(shown, a) -= rubber_band(axis(fix, a), axis(vr.size, a));
  move_content(shown);
}

void ScrollView::end_drag(const PointerEvent& e) {
  if (!dragging_) return;
  dragging_ = false;
  tell_listeners([&](ScrollDragListener& l) { l.on_end_drag(e); });
}

void ScrollView::late_update() {
  Object* c = content_object();
  float dt = world().time().unscaled_delta;
  if (!c || dt <= 0) {
    // Keeps the next speed sample from spanning the gap.
    have_last_ = false;
    return;
  }
  Vec2 pos = c->anchored_position();
  if (dragging_) {
    if (inertia && have_last_) {
      Vec2 frame_velocity = (pos - last_position_) / dt;
      // Blending smooths uneven frames: at dt 0.02 a fifth of the new speed goes in, from 0.1 on
      // all of it.
      velocity = lerp(velocity, frame_velocity, std::min(1.0f, dt * 10));
    }
  } else {
    Vec2 fix = movement == ScrollMovement::Unrestricted ? Vec2{} : correction();
    for (int a = 0; a < 2; ++a) {
      float& p = axis(pos, a);
      float& vel = axis(velocity, a);
      bool enabled = a == 0 ? horizontal : vertical;
      float off = axis(fix, a);
      if (!enabled) {
        vel = 0;
      } else if (movement == ScrollMovement::Elastic && off != 0) {
        float target = p + off;
        p = spring_toward(p, target, vel, elasticity, dt);
        // Ends the motion once close and slow, as the spring by itself only draws nearer to its
        // target.
        if (std::fabs(target - p) < 0.01f && std::fabs(vel) < 1) {
          p = target;
          vel = 0;
        }
      } else if (inertia) {
        // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is
        // about 135 after one second.
        vel *= std::pow(std::clamp(deceleration_rate, 0.0f, 1.0f), dt);
        if (std::fabs(vel) < 1) vel = 0;
        p += vel * dt;
      } else {
        vel = 0;
      }
    }
    if (pos != c->anchored_position()) move_content(pos);
    if (movement == ScrollMovement::Clamped) {
      // The glide may have crossed an edge, so it is measured again; touching one stops that axis.
      Vec2 fix2 = correction();
      if (fix2.x != 0) velocity.x = 0;
      if (fix2.y != 0) velocity.y = 0;
      if (fix2 != Vec2{}) move_content(c->anchored_position() + fix2);
    }
    pos = c->anchored_position();
  }
  last_position_ = pos;
  have_last_ = true;
}

void ScrollView::on_disable() {
  dragging_ = false;
  have_last_ = false;
  velocity = {};
}

Vec2 ScrollView::normalized_position() const {
  if (!content_object()) return {};
  LocalRect cr = content_in_view();
  LocalRect vr = view_object()->rect();
  Vec2 n;
  for (int a = 0; a < 2; ++a) {
    float range = axis(cr.size, a) - axis(vr.size, a);
    // A view 0..100 over content -50..250 has range 200 and gives 0.25. Content that fits gives 0,
    // which also avoids dividing by zero.
    axis(n, a) = range > 0 ? (axis(vr.min, a) - axis(cr.min, a)) / range : 0;
  }
  return n;
}

void ScrollView::set_normalized_position(Vec2 n) {
  Object* c = content_object();
  if (!c) return;
  LocalRect cr = content_in_view();
  LocalRect vr = view_object()->rect();
  Vec2 shift;
  for (int a = 0; a < 2; ++a) {
    float range = axis(cr.size, a) - axis(vr.size, a);
    // Solves the reading in normalized_position for the content's low edge; an axis whose content
    // fits stays put.
    if (range > 0) axis(shift, a) = axis(vr.min, a) - axis(n, a) * range - axis(cr.min, a);
  }
  move_content(c->anchored_position() + view_to_parent(shift));
  // Otherwise a jump during a drag would be taken for speed.
  have_last_ = false;
}

}  // namespace engine
