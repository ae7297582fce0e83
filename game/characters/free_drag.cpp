/*
 * Moves a toy with the pointer by storing the gap between them at the press and adding it back on
 * each drag, so the toy does not jump. Following works in world space, while the bounds and the
 * spring-back work in the parent's local space.
 */
#include "game/characters/free_drag.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/camera.h"
#include "game/state/game_state.h"

namespace game {

engine::Vec3 FreeDrag::pointer_world_point(const engine::PointerEvent& e) const {
  if (engine::Camera* cam = engine::main_camera(world()))
    return cam->screen_to_world(e.screen_position, screen_point.z);
  // No camera: the default view, the same one the pointer is hit-tested with.
  return engine::Vec3(engine::screen_to_canvas(world(), e.screen_position), screen_point.z);
}

// A toy at x 10 grabbed at x 8 stores 2; with the pointer at 15 it then goes to 17.
void FreeDrag::take_offset(const engine::PointerEvent& e) { offset = object().position() - pointer_world_point(e); }

void FreeDrag::follow_pointer(const engine::PointerEvent& e) { object().set_position(pointer_world_point(e) + offset); }

void FreeDrag::bounds_step(bool vertical) {
  engine::Object& o = object();
  if (vertical) {
    if (engine::Vec3 p = o.local_position(); p.y > max_y) o.set_local_position({p.x, max_y, 0});
    if (engine::Vec3 p = o.local_position(); p.y < min_y) o.set_local_position({p.x, min_y, 0});
  }
  // With max_x 10, an x of 12 becomes 10, while exactly 10 is left alone, depth included.
  if (engine::Vec3 p = o.local_position(); p.x > max_x) o.set_local_position({max_x, p.y, 0});
  if (engine::Vec3 p = o.local_position(); p.x < min_x) o.set_local_position({min_x, p.y, 0});
}

void FreeDrag::press_keeping_local_position(const engine::PointerEvent& e) {
  GameState* gm = GameState::instance.get();
  if (!gm) return;
  // Saved before the listeners run, so one that moves the toy does not change where it returns to.
  gm->is_old_position = object().local_position();
  take_offset(e);
  notify(action_down_event);
}

void FreeDrag::release_to_press_position() {
  GameState* gm = GameState::instance.get();
  // Without a game state the toy stays where it was dropped and no release is notified.
  if (!gm) return;
  object().set_local_position(gm->is_old_position);
  if (!notify(action_up_event)) return;
  bounds_step();
}

bool FreeDrag::notify(DragNotification& n) {
  n.raise();
  return !destroyed();
}

}  // namespace game
