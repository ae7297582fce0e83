/*
 * Turns the world's object tree into points a random player can press, then checks a chosen point
 * with the engine's own hit test. on_screen_targets takes the main view once and hands it down a
 * recursive walk, which keeps the buttons and pieces whose press point falls on the screen. A
 * target holds a reference to its object, not ownership, so reachable() checks that the object
 * still lives before it picks at the stored point. That point is not recomputed: after the scene
 * moves, targets should be collected again.
 */
#include "tests/soak/targets.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/hit_test.h"
#include "game/characters/free_drag.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_drag.h"

namespace game::soak {

namespace {

// Where a press lands on the object: the middle of its first enabled
// collider (pieces are hit there only), else the middle of its rectangle.
std::optional<engine::Vec3> press_point(const engine::Object& o) {
  // Remembers disabled colliders too: an object whose colliders are all off gives no point at all,
  // and must not fall back to its rectangle.
  bool has_collider = false;
  for (engine::Component* c : o.components()) {
    auto* box = dynamic_cast<engine::BoxCollider*>(c);
    if (!box) continue;
    has_collider = true;
    if (!box->enabled()) continue;
    engine::Vec3 corners[4];
    box->world_corners(corners);
    // Corners 0 and 2 are taken as opposite ones, so their average is the centre: (0,0) and (10,4)
    // give (5,2).
    return (corners[0] + corners[2]) * 0.5f;
  }
  if (has_collider) return std::nullopt;
  if (!o.has_rect()) return o.position();
  engine::Vec3 corners[4];
  o.world_corners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

// Unlike press_point this ignores colliders and always gives a point, since a slot is a place to
// drop on and need not be pressable.
engine::Vec3 middle_of(const engine::Object& o) {
  if (!o.has_rect()) return o.position();
  engine::Vec3 corners[4];
  o.world_corners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

bool on_screen(engine::Vec2 p, engine::Vec2 size) { return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y; }

// The place a piece is meant for, if it is a piece at all.
bool piece_place(const engine::Object& o, engine::ObjectRef& place) {
  // A disabled drag does not count, and the search goes on to the next kind.
  if (auto* d = o.get_component<LetterPieceDrag>(); d && d->enabled()) {
    place = d->slot;
    return true;
  }
  if (auto* d = o.get_component<PictureDrag>(); d && d->enabled()) {
    place = d->slot;
    return true;
  }
  // A free drag has no slot: place stays empty, and so does the target's own place.
  if (auto* d = o.get_component<FreeDrag>(); d && d->enabled()) return true;
  return false;
}

void collect(engine::Object& o, const engine::View& view, engine::Vec2 size, std::vector<Target>& out) {
  // Stops the whole branch, since children of an inactive object are not active either.
  if (o.destroyed() || !o.active_self()) return;
  engine::ObjectRef place;
  const bool piece = piece_place(o, place);
  auto* button = o.get_component<engine::Button>();
  const bool clickable = button && button->enabled() && button->interactable;
  if (piece || clickable) {
    if (std::optional<engine::Vec3> p = press_point(o)) {
      const engine::Vec2 at = view.world_to_screen(p->xy());
      if (on_screen(at, size)) {
        Target t;
        // An object that is both piece and button is listed once, as a piece.
        t.kind = piece ? Target::Kind::Piece : Target::Kind::Button;
        t.object = engine::ObjectRef(&o);
        t.at = at;
        if (const engine::Object* pl = place.get(); pl && !pl->destroyed())
          t.place = view.world_to_screen(middle_of(*pl).xy());
        out.push_back(std::move(t));
      }
    }
  }
  // Runs whether or not this object was a target, so a button inside a plain panel is still found.
  for (engine::Object* c : o.children()) collect(*c, view, size, out);
}

}  // namespace

std::vector<Target> on_screen_targets(engine::World& world, engine::Vec2 screen_size) {
  std::vector<Target> out;
  const engine::View view = engine::main_view(world);
  for (engine::Object* r : world.roots()) collect(*r, view, screen_size, out);
  return out;
}

bool reachable(engine::World& world, const Target& target) {
  const engine::Object* o = target.object.get();
  // The pick must return this very object; even a child of it lying on top makes the answer false.
  return o && !o->destroyed() && engine::pick_object(world, engine::main_view(world), target.at) == o;
}

}  // namespace game::soak
