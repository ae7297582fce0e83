/*
 * Turns the boards' object references into readiness answers and lists of piece-and-place moves.
 * Most puzzles ask a readiness check first and then build the whole list from the same collider
 * vector through moves_of. The animal puzzle goes step by step instead: its pieces are collected
 * once, and next_animal_move is asked again for each drag.
 */
#include "game/autoplay/board_moves.h"

#include <cmath>

#include "engine/harness/harness.h"
#include "engine/ui/box_collider.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_drag.h"
#include "game/screens/letter_button.h"

namespace game::autoplay {

namespace {

// Keeps board order but drops colliders that are gone or carry no Drag, so the result can be
// shorter than the input. A piece without a slot stays in, with an empty place.
template <class Drag>
std::vector<Move> moves_of(const std::vector<engine::Ref<engine::BoxCollider>>& colliders) {
  std::vector<Move> out;
  for (const auto& c : colliders) {
    if (!c.get()) continue;
    if (Drag* drag = c.get()->object().template get_component<Drag>())
      out.push_back({engine::ObjectRef(&drag->object()), drag->slot});
  }
  return out;
}

}  // namespace

bool all_enabled(const std::vector<engine::Ref<engine::BoxCollider>>& colliders) {
  // Without this an unfilled list would pass the loop and count as ready.
  if (colliders.empty()) return false;
  for (const auto& c : colliders)
    if (!c.get() || !c.get()->enabled() || !c.get()->object().active_in_hierarchy()) return false;
  return true;
}

bool letter_pieces_ready(const LetterBoard& board) { return all_enabled(board.first_letter_boxes_collider); }

std::vector<Move> letter_piece_moves(const LetterBoard& board) {
  return moves_of<LetterPieceDrag>(board.first_letter_boxes_collider);
}

bool choice_ready(const LetterBoard& board) { return all_enabled(board.full_letter_boxes_collider); }

std::vector<Move> choice_moves(const LetterBoard& board) {
  std::vector<Move> out;
  for (Move& m : moves_of<LetterPieceDrag>(board.full_letter_boxes_collider))
    if (m.place.get()) out.push_back(std::move(m));
  return out;
}

std::vector<engine::ObjectRef> animal_pieces(const LetterBoard& board) {
  std::vector<engine::ObjectRef> out;
  // A crab without a second child adds nothing, so there can be fewer pieces than crabs.
  if (engine::Object* crabs = board.crab_animal_hold.get())
    for (engine::Object* crab : crabs->children())
      if (engine::Object* piece = crab->child(1)) out.emplace_back(piece);
  return out;
}

bool animal_pieces_ready(const std::vector<engine::ObjectRef>& pieces) {
  for (const engine::ObjectRef& p : pieces) {
    auto* c = p.get() ? p.get()->get_component<engine::BoxCollider>() : nullptr;
    if (!c || !c->enabled()) return false;
  }
  return !pieces.empty();
}

Move next_animal_move(const std::vector<engine::ObjectRef>& pieces) {
  Move next;
  // There is no early exit: if several pieces qualify, the last one in the list wins.
  for (const engine::ObjectRef& p : pieces) {
    engine::Object* o = p.get();
    LetterPieceDrag* drag = o ? o->get_component<LetterPieceDrag>() : nullptr;
    if (drag && o->active_self() && drag->slot.get() && drag->slot.get()->active_self()) next = {p, drag->slot};
  }
  return next;
}

bool crab_pictures_ready(const PictureBoard& board) { return all_enabled(board.first_letter_boxes_collider); }

std::vector<Move> crab_picture_moves(const PictureBoard& board) {
  return moves_of<PictureDrag>(board.first_letter_boxes_collider);
}

engine::Object* water_pictures(const PictureBoard& board) {
  engine::Object* water = board.drag_piece_hold_water_layer.get();
  return water ? water->child(1) : nullptr;
}

std::vector<Move> water_picture_moves(engine::Object& pictures) {
  std::vector<Move> out;
  for (PictureDrag* d : pictures.get_components_in_children<PictureDrag>())
    out.push_back({engine::ObjectRef(&d->object()), d->slot});
  return out;
}

LetterButton* letter_button(engine::World& world, int ordinal) {
  for (engine::Object* root : world.roots())
    for (LetterButton* b : root->get_components_in_children<LetterButton>(true))
      if (b->letter_number == ordinal) return b;
  return nullptr;
}

// Only x counts, and both edges are included: -800 and 800 pass, 801 does not.
bool on_screen(const engine::Object& button) { return std::abs(engine::Harness::centre_of(button).x) <= 800; }

bool StripSettling::settled(float x) {
  // One step of 0.01 or more sets the count back to 0. Built with x = 100 and then given 100 each
  // time, the fifth call is the first to return true.
  still_ = std::abs(x - last_) < 0.01f ? still_ + 1 : 0;
  last_ = x;
  return still_ >= 5;
}

}  // namespace game::autoplay
