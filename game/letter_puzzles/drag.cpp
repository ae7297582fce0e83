#include "game/letter_puzzles/drag.h"

#include <charconv>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/sequence/tween.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "game/letter_puzzles/alphabet_pieces_scritps.h"
#include "game/state/game_manager.h"

namespace game {

namespace {

// An animal slot is named by its match number; false when the name is not one.
bool slot_number(const std::string& name, int& out) {
  const char* first = name.data();
  const char* last = first + name.size();
  auto [end, err] = std::from_chars(first, last, out);
  return err == std::errc() && end == last;
}

}  // namespace

void Drag::describe(engine::TypeBuilder<Drag>& t) {
  t.field("pecice", &Drag::pecice)
      .field("NextPecie", &Drag::NextPecie)
      .field("DragUpSize", &Drag::DragUpSize)
      .field("MouseDownChild", &Drag::MouseDownChild)
      .field("stage", &Drag::stage)
      .field("PicecDistance", &Drag::PicecDistance)
      .field("TransParenCircleImage", &Drag::TransParenCircleImage)
      .field("selfAnimcontroller", &Drag::selfAnimcontroller)
      .field("LatterSoundIndux", &Drag::LatterSoundIndux)
      .field("DragMatchIndux", &Drag::DragMatchIndux);
  t.operation("backTopostion", &Drag::backTopostion)
      .operation("dropPiece", &Drag::dropPiece)
      .operation("disableObject", &Drag::disableObject);
}

engine::Vec3 Drag::pointer_world(engine::Vec2 screen) const {
  if (engine::Camera* camera = engine::main_camera(world())) return camera->screen_to_world(screen, screenPoint.z);
  // Without a camera the pointer was picked through the default view; use the same.
  return engine::Vec3(engine::main_view(world()).screen_to_world(screen), screenPoint.z);
}

void Drag::on_pointer_down(const engine::PointerEvent& e) {
  // Pressed again before a refused drop went home: finish going home first,
  // or this press would take the drag layer and the enlarged size as home.
  if (is_invoking("backTopostion")) {
    cancel_invoke("backTopostion");
    backTopostion();
  }
  engine::Object& piece = object();
  offset = piece.position() - pointer_world(e.screen_position);
  ActionDownEvent.raise();
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  state->is_old_position = piece.position();
  DragUpSize = piece.size_delta();
  ExitedChild = piece.parent();
  // A piece with a slot is held at the slot's size, so the child sees what fits.
  if (engine::Object* slot = pecice.get()) piece.set_size_delta(slot->size_delta());
  else piece.set_size_delta(DragUpSize + DragUpSize / kEnlargeDivisor);
  engine::Object* layer = MouseDownChild.get();
  if (!layer) return;
  piece.set_parent(layer, true);
  engine::Image* marker = TransParenCircleImage.get();
  if (!marker) return;
  marker->set_enabled(false);
  if (AlphabetPiecesScritps* board = AlphabetPiecesScritps::Instance.get()) board->DragCallerDownPiece(stage);
}

void Drag::on_pointer_drag(const engine::PointerEvent& e) {
  object().set_position(pointer_world(e.screen_position) + offset);
  timer += world().time().delta;
  if (timer >= kLiftReactionAfter && !isDownCalled) {
    isDownCalled = true;
    if (SelfAnimcontroller* crab = selfAnimcontroller.get()) crab->updown();
  }
  ActionMoveEvent.raise();
}

void Drag::on_pointer_up(const engine::PointerEvent&) {
  isDownCalled = false;
  timer = 0;
  ActionUpEvent.raise();
  switch (release_outcome()) {
    case Outcome::DistanceTest:
      if (within_reach()) accept();
      else wrong_drop();
      break;
    case Outcome::WrongDrop: wrong_drop(); break;
    case Outcome::DecoyDrop: decoy_drop(); break;
    case Outcome::None: break;
  }
}

Drag::Outcome Drag::release_outcome() const {
  engine::Object* slot = pecice.get();
  switch (stage) {
    case kLetterBuilding:
      return slot ? Outcome::DistanceTest : Outcome::None;
    case kLetterChoice:
      if (slot) return Outcome::DistanceTest;
      // A decoy pulled down toward the crabs goes back; anywhere higher it is let go.
      return object().anchored_position().y < kDecoyDropHeight ? Outcome::WrongDrop : Outcome::DecoyDrop;
    case kAnimal: {
      if (!slot) return Outcome::None;
      // A slot that is not shown yet is not this piece's turn.
      if (!slot->active_self()) return Outcome::WrongDrop;
      int number = 0;
      if (!slot_number(slot->name(), number)) return Outcome::None;
      return number != DragMatchIndux ? Outcome::WrongDrop : Outcome::DistanceTest;
    }
    default:
      return Outcome::None;
  }
}

bool Drag::within_reach() const {
  engine::Object* slot = pecice.get();
  return slot && engine::distance(object().anchored_position(), slot->anchored_position()) <= PicecDistance;
}

void Drag::accept() {
  AlphabetPiecesScritps* board = AlphabetPiecesScritps::Instance.get();
  if (!board) return;
  engine::Object& piece = object();
  board->DragCallerPiece(piece.ref(), pecice, stage, selfAnimcontroller, NextPecie, LatterSoundIndux);
  if (engine::Object* layer = MouseDownChild.get(); layer && piece.parent() != layer) piece.set_parent(layer, true);
  disable_collider();
  // Placed for good: the flight owns the piece from here.
  world().destroy(this);
}

void Drag::wrong_drop() {
  AlphabetPiecesScritps* board = AlphabetPiecesScritps::Instance.get();
  if (!board) return;
  board->DragCallerNotPlacePiece(stage, selfAnimcontroller, LatterSoundIndux, true);
  invoke("backTopostion", kBackDelay);
}

void Drag::decoy_drop() {
  engine::Object& piece = object();
  piece.set_size_delta(DragUpSize);
  engine::Object* home = ExitedChild.get();
  if (!home) return;
  piece.set_parent(home, true);
  AlphabetPiecesScritps* board = AlphabetPiecesScritps::Instance.get();
  if (!board) return;
  board->DragCallerNotPlacePiece(stage, selfAnimcontroller, LatterSoundIndux, false);
  disable_collider();
  invoke("dropPiece", kDropDelay);
}

void Drag::disable_collider() {
  if (auto* collider = object().get_component<engine::BoxCollider>()) collider->set_enabled(false);
}

void Drag::backTopostion() {
  engine::Object& piece = object();
  piece.set_size_delta(DragUpSize);
  engine::Object* home = ExitedChild.get();
  if (!home) return;
  piece.set_parent(home, true);
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  // The latest press anywhere wins: a second piece pressed meanwhile moves this one's way home.
  piece.set_position(state->is_old_position);
  if (engine::Image* marker = TransParenCircleImage.get()) marker->set_enabled(true);
}

void Drag::dropPiece() {
  engine::Object& piece = object();
  engine::tween_rotation(piece, {0, 0, kTiltDegrees}, kTiltSeconds, true)
      .set_ease(engine::Ease::Linear)
      .on_complete([] {});
  engine::tween_anchored_position(piece, {piece.anchored_position().x, kFallToY}, kFallSeconds)
      .set_ease(engine::Ease::Linear)
      .on_complete([] {});
  invoke("disableObject", kDisableAfter);
}

void Drag::disableObject() {
  engine::Object& piece = object();
  world().destroy(this);
  piece.set_active(false);
}

}  // namespace game
