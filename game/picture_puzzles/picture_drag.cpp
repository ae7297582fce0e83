/*
 * Moves a picture with the pointer and decides at release whether it goes to its place or back. A
 * press sets held_, and drags and releases do nothing unless it is set. The press also records the
 * size and parent that back_to_position needs later, so the return relies on a press having come
 * first. A release near enough to the slot ends in accept(), a farther one in miss(), and both
 * report to the live PictureBoard.
 */
#include "game/picture_puzzles/picture_drag.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "game/characters/press_during_return.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/puzzle_boards/held_piece.h"
#include "game/state/game_state.h"

namespace game {

// The registered strings differ from the member names: "pecice" is slot, for example. Renaming a
// member leaves them as they are, but "backTopostion" has to match the name used by miss() and
// on_pointer_down.
void PictureDrag::describe(engine::TypeBuilder<PictureDrag>& t) {
  t.field("pecice", &PictureDrag::slot)
      .field("DarkPieces", &PictureDrag::dark_pieces)
      .field("stage", &PictureDrag::stage)
      .field("PicecDistance", &PictureDrag::piece_distance)
      .field("MouseDownChild", &PictureDrag::mouse_down_child)
      .field("TransParenCircleImage", &PictureDrag::transparent_circle_image)
      .field("selfAnimcontroller", &PictureDrag::crab_expressions)
      .operation("backTopostion", &PictureDrag::back_to_position);
}

std::optional<engine::Vec3> PictureDrag::pointer_world(const engine::PointerEvent& e) const {
  engine::Camera* camera = engine::main_camera(world());
  if (!camera) return std::nullopt;
  return camera->screen_to_world(e.screen_position, 0);
}

void PictureDrag::on_pointer_down(const engine::PointerEvent& e) {
  held_ = false;
  std::optional<engine::Vec3> pointer = pointer_world(e);
  if (!pointer) return;
  held_ = true;
  const engine::Vec3 pressed_at = finish_return_on_press(*this, "backTopostion", [this] { back_to_position(); });
  engine::Object& picture = object();
  // Keeps the grabbed point under the pointer. A picture at (300, 200) pressed at (310, 190) gets
  // the offset (-10, 10), so a drag to (400, 250) puts it at (390, 260).
  offset = pressed_at - *pointer;
  action_down_event.raise();
  if (!held_piece::lift(picture, pressed_at, slot, kEnlargeDivisor, drag_up_size, exited_child)) return;

  // Must follow lift, which records the current parent in exited_child; the other way round the
  // drag layer itself would become the home. A picture of puzzle 4 keeps its parent until the
  // release.
  if (stage == kCrabStage && !into_drag_layer()) return;
  engine::Image* circle = transparent_circle_image.get();
  if (!circle) return;
  circle->set_enabled(false);
  if (PictureBoard* board = PictureBoard::instance.get()) board->drag_caller_down_piece(stage);
}

void PictureDrag::on_pointer_drag(const engine::PointerEvent& e) {
  if (!held_) return;
  std::optional<engine::Vec3> pointer = pointer_world(e);
  if (!pointer) return;
  object().set_position(*pointer + offset);

  // The timer grows by one frame's delta per drag event, and is_down_called limits the reaction to
  // one per press. With steps of 0.0625 seconds the crab reacts on the fourth, at 0.25, since
  // three make 0.1875.
  if (stage == kCrabStage &&
      held_piece::held_long_enough(timer, is_down_called, world().time().delta, kCrabReactAfter)) {
    CrabExpressions* crab = crab_expressions.get();
    if (!crab) return;
    crab->up_down();
  }
  action_move_event.raise();
}

void PictureDrag::on_pointer_up(const engine::PointerEvent&) {
  if (!held_) return;
  held_ = false;
  is_down_called = false;
  timer = 0;
  action_up_event.raise();
  if (stage != kCrabStage && stage != kWaterStage) return;  // left where it was released

  // The distance below is measured from the drag layer, so the picture has to be in it first. A
  // crab's picture has been there since the press.
  if (stage == kWaterStage && !into_drag_layer()) return;
  engine::Object& picture = object();
  engine::Object* place = slot.get();
  if (!place) return;
  // Anchored positions in two parents: the template lays out the drag layer
  // and the places' parent in one frame of reference.
  if (engine::distance(picture.anchored_position(), place->anchored_position()) <= piece_distance)
    accept(*place);
  else
    miss();
}

void PictureDrag::accept(engine::Object& place) {
  PictureBoard* board = PictureBoard::instance.get();
  if (!board) return;
  engine::Object& picture = object();
  board->drag_caller_piece(&picture, &place, stage, crab_expressions.get(), dark_pieces.get());
  into_drag_layer();
  if (auto* collider = picture.get_component<engine::BoxCollider>()) collider->set_enabled(false);
  if (LetterPieceDrag* letter_drag = picture.get_component<LetterPieceDrag>()) world().destroy(letter_drag);
}

// A picture of puzzle 4 rejoins its old parent at once, while a crab's picture waits in the drag
// layer until back_to_position runs.
void PictureDrag::miss() {
  PictureBoard* board = PictureBoard::instance.get();
  if (!board) return;
  board->drag_caller_not_place_piece(stage, crab_expressions.get());
  if (stage == kWaterStage) {
    engine::Object* home = exited_child.get();
    if (!home) return;
    object().set_parent(home, true);
  }
  invoke("backTopostion", kReturnDelay);
}

bool PictureDrag::into_drag_layer() {
  engine::Object* layer = mouse_down_child.get();
  if (!layer) return false;
  object().set_parent(layer, true);
  return true;
}

// A jump, not a tween.
void PictureDrag::back_to_position() {
  held_piece::put_back(object(), drag_up_size, exited_child, transparent_circle_image);
}

}  // namespace game
