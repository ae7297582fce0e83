/*
 * Turns pointer events on a letter-board piece into moves and, at release, into one outcome. A
 * press stores the offset between pointer and piece and lifts the piece onto the drag layer, and
 * drags reuse that offset. The release weighs stage, slot and position, then hands the piece to
 * the board's flight, schedules its return, or starts a decoy's fall through two chained scheduled
 * calls. The live board is looked up anew for each report, and without it a piece is neither
 * accepted nor sent back.
 */
#include "game/letter_puzzles/letter_piece_drag.h"

#include <charconv>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/sequence/tween.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "game/characters/press_during_return.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/puzzle_boards/held_piece.h"
#include "game/state/game_state.h"

namespace game {

namespace {

// An animal slot is named by its match number; false when the name is not one.
bool slot_number(const std::string& name, int& out) {
  // The whole name has to be the number: "12" gives 12, while "12a" stops before the end and an
  // empty or overflowing name sets an error, so these return false.
  const char* first = name.data();
  const char* last = first + name.size();
  auto [end, err] = std::from_chars(first, last, out);
  return err == std::errc() && end == last;
}

}  // namespace

void LetterPieceDrag::describe(engine::TypeBuilder<LetterPieceDrag>& t) {
  t.field("pecice", &LetterPieceDrag::slot)
      .field("NextPecie", &LetterPieceDrag::next_piece)
      .field("DragUpSize", &LetterPieceDrag::drag_up_size)
      .field("MouseDownChild", &LetterPieceDrag::mouse_down_child)
      .field("stage", &LetterPieceDrag::stage)
      .field("PicecDistance", &LetterPieceDrag::piece_distance)
      .field("TransParenCircleImage", &LetterPieceDrag::transparent_circle_image)
      .field("selfAnimcontroller", &LetterPieceDrag::crab_expressions)
      .field("LatterSoundIndux", &LetterPieceDrag::letter_sound_index)
      .field("DragMatchIndux", &LetterPieceDrag::drag_match_index);
  // The scheduled calls in this class use these exact strings, odd spelling included, so a rename
  // has to change both places.
  t.operation("backTopostion", &LetterPieceDrag::back_to_position)
      .operation("dropPiece", &LetterPieceDrag::drop_piece)
      .operation("disableObject", &LetterPieceDrag::disable_object);
}

// Press and drag both convert through here at the same depth, which keeps the stored offset valid
// between them.
engine::Vec3 LetterPieceDrag::pointer_world(engine::Vec2 screen) const {
  if (engine::Camera* camera = engine::main_camera(world())) return camera->screen_to_world(screen, screen_point.z);
  // Without a camera the pointer was picked through the default view; use the same.
  return engine::Vec3(engine::main_view(world()).screen_to_world(screen), screen_point.z);
}

void LetterPieceDrag::on_pointer_down(const engine::PointerEvent& e) {
  const engine::Vec3 pressed_at = finish_return_on_press(*this, "backTopostion", [this] { back_to_position(); });
  engine::Object& piece = object();
  // Keeps the grabbed spot under the pointer: a piece at x 10 pressed at x 12 stores -2, so a
  // pointer at x 20 puts the piece at 18.
  offset = pressed_at - pointer_world(e.screen_position);
  action_down_event.raise();
  // From here a step that fails ends the press, so the board hears of the pick-up only after the
  // lift, the move to the drag layer and the marker have all succeeded.
  if (!held_piece::lift(piece, pressed_at, slot, kEnlargeDivisor, drag_up_size, exited_child)) return;
  engine::Object* layer = mouse_down_child.get();
  if (!layer) return;
  piece.set_parent(layer, true);
  engine::Image* marker = transparent_circle_image.get();
  if (!marker) return;
  marker->set_enabled(false);
  if (LetterBoard* board = LetterBoard::instance.get()) board->drag_caller_down_piece(stage);
}

void LetterPieceDrag::on_pointer_drag(const engine::PointerEvent& e) {
  object().set_position(pointer_world(e.screen_position) + offset);
  if (held_piece::held_long_enough(timer, is_down_called, world().time().delta, kLiftReactionAfter))
    if (CrabExpressions* crab = crab_expressions.get()) crab->up_down();
  action_move_event.raise();
}

void LetterPieceDrag::on_pointer_up(const engine::PointerEvent&) {
  // Cleared before the outcome is handled, so the next drag times its crab reaction from zero.
  is_down_called = false;
  timer = 0;
  action_up_event.raise();
  switch (release_outcome()) {
    case Outcome::DistanceTest:
      if (within_reach())
        accept();
      else
        wrong_drop();
      break;
    case Outcome::WrongDrop:
      wrong_drop();
      break;
    case Outcome::DecoyDrop:
      decoy_drop();
      break;
    case Outcome::None:
      break;
  }
}

// Decides without changing anything. None leaves the piece where it was let go, with no report to
// the board.
LetterPieceDrag::Outcome LetterPieceDrag::release_outcome() const {
  engine::Object* place = slot.get();
  switch (stage) {
    case kLetterBuilding:
      return place ? Outcome::DistanceTest : Outcome::None;
    case kLetterChoice:
      if (place) return Outcome::DistanceTest;
      // A decoy pulled down toward the crabs goes back; anywhere higher it is let go.
      return object().anchored_position().y < kDecoyDropHeight ? Outcome::WrongDrop : Outcome::DecoyDrop;
    case kAnimal: {
      if (!place) return Outcome::None;
      // A slot that is not shown yet is not this piece's turn.
      if (!place->active_self()) return Outcome::WrongDrop;
      int number = 0;
      if (!slot_number(place->name(), number)) return Outcome::None;
      // A shown slot named "3" goes on to the distance test only for a piece whose match index is
      // 3; another index is a wrong drop however close it lands.
      return number != drag_match_index ? Outcome::WrongDrop : Outcome::DistanceTest;
    }
    default:
      return Outcome::None;
  }
}

bool LetterPieceDrag::within_reach() const {
  engine::Object* place = slot.get();
  // Compares raw anchored positions, so the drag layer and the slot's parent need matching
  // coordinate frames. A distance equal to the limit still counts.
  return place && engine::distance(object().anchored_position(), place->anchored_position()) <= piece_distance;
}

void LetterPieceDrag::accept() {
  LetterBoard* board = LetterBoard::instance.get();
  if (!board) return;
  engine::Object& piece = object();
  board->drag_caller_piece(piece.ref(), slot, stage, crab_expressions, next_piece, letter_sound_index);
  if (engine::Object* layer = mouse_down_child.get(); layer && piece.parent() != layer) piece.set_parent(layer, true);
  disable_collider();
  // Placed for good: the flight owns the piece from here.
  world().destroy(this);
}

void LetterPieceDrag::wrong_drop() {
  LetterBoard* board = LetterBoard::instance.get();
  if (!board) return;
  // True even for a decoy without a slot: in the choice stage this flag makes the board refuse the
  // drop instead of letting the crab bob.
  board->drag_caller_not_place_piece(stage, crab_expressions, letter_sound_index, true);
  invoke("backTopostion", kBackDelay);
}

void LetterPieceDrag::decoy_drop() {
  if (!held_piece::return_home(object(), drag_up_size, exited_child)) return;
  LetterBoard* board = LetterBoard::instance.get();
  if (!board) return;
  board->drag_caller_not_place_piece(stage, crab_expressions, letter_sound_index, false);
  // Switched off before the delay, so the letter cannot be caught again while it waits or falls.
  disable_collider();
  invoke("dropPiece", kDropDelay);
}

void LetterPieceDrag::disable_collider() {
  if (auto* collider = object().get_component<engine::BoxCollider>()) collider->set_enabled(false);
}

void LetterPieceDrag::back_to_position() {
  held_piece::put_back(object(), drag_up_size, exited_child, transparent_circle_image);
}

void LetterPieceDrag::drop_piece() {
  engine::Object& piece = object();
  engine::tween_rotation(piece, {0, 0, kTiltDegrees}, kTiltSeconds, true)
      .set_ease(engine::Ease::Linear)
      .on_complete([] {});
  engine::tween_anchored_position(piece, {piece.anchored_position().x, kFallToY}, kFallSeconds)
      .set_ease(engine::Ease::Linear)
      .on_complete([] {});
  // Counted from the start of the fall, so it cuts the 0.7 s tween short: from y 90 the piece has
  // covered 250 of 350 units and vanishes near -160.
  invoke("disableObject", kDisableAfter);
}

void LetterPieceDrag::disable_object() {
  // Fetched first, so switching the object off does not go through the handler just destroyed.
  engine::Object& piece = object();
  world().destroy(this);
  piece.set_active(false);
}

}  // namespace game
