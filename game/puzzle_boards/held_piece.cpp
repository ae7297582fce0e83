#include "game/puzzle_boards/held_piece.h"

#include "engine/core/object.h"
#include "game/state/game_state.h"

namespace game::held_piece {

bool lift(engine::Object& piece, engine::Vec3 pressed_at, const engine::ObjectRef& slot, float enlarge_divisor,
          engine::Vec2& size_at_press, engine::ObjectRef& home) {
  GameState* state = GameState::instance.get();
  if (!state) return false;
  state->is_old_position = piece.position();
  size_at_press = piece.size_delta();
  home = piece.parent();
  piece.set_position(pressed_at);
  // A piece with a slot is held at the slot's size, so the child sees what fits.
  if (engine::Object* place = slot.get())
    piece.set_size_delta(place->size_delta());
  else
    piece.set_size_delta(size_at_press + size_at_press / enlarge_divisor);
  return true;
}

bool held_long_enough(float& held, bool& reached, float dt, float after) {
  held += dt;
  if (held < after || reached) return false;
  reached = true;
  return true;
}

bool return_home(engine::Object& piece, engine::Vec2 size_at_press, const engine::ObjectRef& home) {
  piece.set_size_delta(size_at_press);
  engine::Object* parent = home.get();
  if (!parent) return false;
  piece.set_parent(parent, true);
  return true;
}

void put_back(engine::Object& piece, engine::Vec2 size_at_press, const engine::ObjectRef& home,
              const engine::Ref<engine::Image>& marker) {
  if (!return_home(piece, size_at_press, home)) return;
  GameState* state = GameState::instance.get();
  if (!state) return;
  // The latest press anywhere wins: a second piece pressed meanwhile moves this one's way home.
  piece.set_position(state->is_old_position);
  if (engine::Image* image = marker.get()) image->set_enabled(true);
}

}  // namespace game::held_piece
