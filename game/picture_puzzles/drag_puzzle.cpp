/*
 * Lets a player drag a picture onto its place and sends it back if it is dropped too far away. A
 * press saves the picture's position, size and parent, a drag moves it by a fixed offset from the
 * pointer, and a release in the crab or water stage measures the distance and goes on to accept or
 * miss. A miss schedules backTopostion, which restores what the press saved. The held_ flag ties
 * the three handlers together: a drag or release does nothing unless a press found a camera first.
 * The saved position lives in the GameManager, not in the picture.
 */
#include "game/picture_puzzles/drag_puzzle.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "game/letter_puzzles/drag.h"
#include "game/picture_puzzles/alphabet_drag_pieces_scritps.h"
#include "game/state/game_manager.h"

namespace game {

void DragPuzzle::describe(engine::TypeBuilder<DragPuzzle>& t) {
  t.field("pecice", &DragPuzzle::pecice)
      .field("DarkPieces", &DragPuzzle::DarkPieces)
      .field("stage", &DragPuzzle::stage)
      .field("PicecDistance", &DragPuzzle::PicecDistance)
      .field("MouseDownChild", &DragPuzzle::MouseDownChild)
      .field("TransParenCircleImage", &DragPuzzle::TransParenCircleImage)
      .field("selfAnimcontroller", &DragPuzzle::selfAnimcontroller)
      .operation("backTopostion", &DragPuzzle::backTopostion);
}

std::optional<engine::Vec3> DragPuzzle::pointer_world(const engine::PointerEvent& e) const {
  engine::Camera* camera = engine::main_camera(world());
  if (!camera) return std::nullopt;
  return camera->screen_to_world(e.screen_position, 0);
}

void DragPuzzle::on_pointer_down(const engine::PointerEvent& e) {
  held_ = false;
  // While a return is pending the press is refused, because it would save the dropped position as
  // the one to go back to. held_ is already false, so the rest of the gesture is ignored too.
  if (is_invoking("backTopostion")) return;
  std::optional<engine::Vec3> pointer = pointer_world(e);
  if (!pointer) return;
  held_ = true;
  engine::Object& picture = object();
  // Keeps the grabbed point under the pointer: with the picture at x 10 and the pointer at x 7 the
  // offset is 3, so a pointer at x 20 puts the picture at x 23.
  offset = picture.position() - *pointer;
  ActionDownEvent.raise();

  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  gm->is_old_position = picture.position();
  // Must be read before the resize below, or backTopostion would restore the enlarged size.
  DragUpSize = picture.size_delta();
  ExitedChild = picture.parent();
  if (engine::Object* place = pecice.get())
    picture.set_size_delta(place->size_delta());
  else
    picture.set_size_delta(DragUpSize + DragUpSize / kEnlargeDivisor);

  if (stage == kCrabStage) {
    engine::Object* layer = MouseDownChild.get();
    if (!layer) return;
    picture.set_parent(layer, true);
  }
  engine::Image* circle = TransParenCircleImage.get();
  if (!circle) return;
  circle->set_enabled(false);
  if (AlphabetDragPiecesScritps* board = AlphabetDragPiecesScritps::Instance.get())
    board->DragCallerDownPiece(stage);
}

void DragPuzzle::on_pointer_drag(const engine::PointerEvent& e) {
  if (!held_) return;
  std::optional<engine::Vec3> pointer = pointer_world(e);
  if (!pointer) return;
  object().set_position(*pointer + offset);

  if (stage == kCrabStage) {
    timer += world().time().delta;
    // Time adds up across drag events, and isDownCalled limits the crab to one reaction per hold.
    // The release clears both for the next hold.
    if (timer >= kCrabReactAfter && !isDownCalled) {
      isDownCalled = true;
      SelfAnimcontroller* crab = selfAnimcontroller.get();
      if (!crab) return;
      crab->updown();
    }
  }
  ActionMoveEvent.raise();
}

void DragPuzzle::on_pointer_up(const engine::PointerEvent&) {
  if (!held_) return;
  held_ = false;
  isDownCalled = false;
  timer = 0;
  ActionUpEvent.raise();
  if (stage != kCrabStage && stage != kWaterStage) return;  // left where it was released

  engine::Object& picture = object();
  if (stage == kWaterStage) {
    engine::Object* layer = MouseDownChild.get();
    if (!layer) return;
    picture.set_parent(layer, true);
  }
  engine::Object* place = pecice.get();
  if (!place) return;
  // Anchored positions in two parents: the template lays out the drag layer
  // and the places' parent in one frame of reference.
  if (engine::distance(picture.anchored_position(), place->anchored_position()) <= PicecDistance)
    accept(*place);
  else
    miss();
}

void DragPuzzle::accept(engine::Object& place) {
  AlphabetDragPiecesScritps* board = AlphabetDragPiecesScritps::Instance.get();
  if (!board) return;
  engine::Object& picture = object();
  board->DragCallerPiece(&picture, &place, stage, selfAnimcontroller.get(), DarkPieces.get());
  if (engine::Object* layer = MouseDownChild.get()) picture.set_parent(layer, true);
  // A placed picture must not be picked up again, so its collider is turned off and its Drag
  // component, if it has one, is destroyed.
  if (auto* collider = picture.get_component<engine::BoxCollider>()) collider->set_enabled(false);
  if (Drag* letter_drag = picture.get_component<Drag>()) world().destroy(letter_drag);
}

void DragPuzzle::miss() {
  AlphabetDragPiecesScritps* board = AlphabetDragPiecesScritps::Instance.get();
  if (!board) return;
  board->DragCallerNotPlacePiece(stage, selfAnimcontroller.get());
  // Water pictures joined the drag layer just for the distance test, so they go home at once. Crab
  // pictures stay in the layer until backTopostion runs.
  if (stage == kWaterStage) {
    engine::Object* home = ExitedChild.get();
    if (!home) return;
    object().set_parent(home, true);
  }
  // The name must match the one on_pointer_down checks with is_invoking, or presses would not be
  // blocked during the delay.
  invoke("backTopostion", kReturnDelay);
}

void DragPuzzle::backTopostion() {
  engine::Object& picture = object();
  picture.set_size_delta(DragUpSize);
  engine::Object* home = ExitedChild.get();
  if (!home) return;
  // The parent is changed before the position is set, so the saved position has the last word on
  // where the picture ends up.
  picture.set_parent(home, true);
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  picture.set_position(gm->is_old_position);  // a jump, not a tween
  if (engine::Image* circle = TransParenCircleImage.get()) circle->set_enabled(true);
}

}  // namespace game
