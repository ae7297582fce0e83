// The generated boards as the game loads them: found by their resource paths,
// built without a content error, and holding what the board components
// rely on - pieces carried by their own crabs and aimed at their slots, the
// three candidates with the right letter last, the animal slots revealed one
// after the other, the picture places with their dark shapes - with every
// slot where the art's layout sidecar says its piece lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/media/animation_state_machine.h"
#include "engine/sequence/authored_tween.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/characters/crab_expressions.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_drag.h"
#include "tests/tools/cooker/boards/board_fixture.h"

namespace cooker::board_testing {
namespace {

using engine::Object;
using engine::Vec2;

constexpr float kNear = 0.05f;  // canvas units; the files keep hundredths

// Checks each axis by itself without stopping, so a failure reports both x and y.
void expect_near(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kNear) << what;
  EXPECT_NEAR(got.y, want.y, kNear) << what;
}

// Two parents in which anchored positions mean the same canvas point.
void expect_same_frame(const Object* a, const Object* b, const std::string& what) {
  ASSERT_TRUE(a && b) << what;
  // The rectangles are compared as drawn, so the two objects may hang under different parents.
  // With the same centre and the same size, an anchored position gives the same point in either.
  const DrawnRect ra = drawn(*a), rb = drawn(*b);
  expect_near(ra.centre(), rb.centre(), what + ": centre");
  expect_near(ra.size, rb.size, what + ": size");
}

// A piece moved onto the drag layer keeps its anchors; its anchored
// position then means what its target's does only with the same anchors.
void expect_same_anchors(const Object& piece, const Object* target, const std::string& what) {
  ASSERT_NE(target, nullptr) << what;
  // Anchored at a point, a rectangle does not stretch with its parent, so changing parent leaves
  // its size alone.
  EXPECT_EQ(piece.anchor_min(), piece.anchor_max()) << what << ": the piece is anchored at a point";
  EXPECT_EQ(piece.anchor_min(), target->anchor_min()) << what;
  EXPECT_EQ(piece.anchor_max(), target->anchor_max()) << what;
  // The anchored position places the pivot, so the pivots must agree too. Two rectangles 200 wide
  // at the same position, one with pivot x 0 and the other with 0.5, would lie 100 units apart.
  EXPECT_EQ(piece.pivot(), target->pivot()) << what;
}

// Reads the component's own switch, not whether the object is active. A null object or one without
// an image also counts as off.
bool image_on(const Object* o) {
  const auto* img = o ? o->get_component<engine::Image>() : nullptr;
  return img && img->enabled();
}

// A missing collider and a disabled one both give false, so a test that needs the collider to
// exist asserts that separately.
bool collider_on(const Object* o) {
  const auto* c = o ? o->get_component<engine::BoxCollider>() : nullptr;
  return c && c->enabled();
}

// The parameter is the letter's ordinal, counted from 1.
class BoardLoad : public BoardWorld, public ::testing::WithParamInterface<int> {};

TEST_P(BoardLoad, BothBoardsAreCataloguedTemplatesThatLoadWithoutErrors) {
  const int n = GetParam();
  for (const std::string& id : {letter_id(n), picture_id(n)}) {
    SCOPED_TRACE(id);
    const CookedAsset* entry = cooked().find(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, "template");
    EXPECT_EQ(entry->file, "templates/" + id + ".json");
    std::vector<engine::ContentError> errors;
    // Getting an object back is not enough: errors are collected beside it, and a single one fails
    // the test.
    Object* board = build(id, &errors);
    ASSERT_NE(board, nullptr);
    for (const engine::ContentError& e : errors) ADD_FAILURE() << engine::to_string(e);
    EXPECT_EQ(board->name(), "AlphabetPiecepanal" + std::to_string(n));
    // Each carries its board component; the game finds the live board through it.
    if (id == letter_id(n))
      EXPECT_EQ(game::LetterBoard::instance.get(), board->get_component<game::LetterBoard>());
    else
      EXPECT_EQ(game::PictureBoard::instance.get(), board->get_component<game::PictureBoard>());
  }
}

// Builds the letter board afresh for each test. A fatal failure in SetUp keeps the test body from
// running, so the bodies use root and board without checking them again.
class BoardLetter : public BoardWorld, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    BoardWorld::SetUp();
    root = build(letter_id(GetParam()));
    ASSERT_NE(root, nullptr);
    board = root->get_component<game::LetterBoard>();
    ASSERT_NE(board, nullptr);
  }
  Object* root = nullptr;
  game::LetterBoard* board = nullptr;
};

// The board's arrays run in parallel: entry i of the crabs and entry i of the colliders must
// belong to the same piece. The test starts from the collider, goes up to the crab, and then
// across to the slot through the drag handler.
TEST_P(BoardLetter, EachLetterPieceIsCarriedByItsOwnCrabAndAimedAtItsSlot) {
  const int n = GetParam();
  ASSERT_EQ(board->carrier_crabs.size(), 3u);
  ASSERT_EQ(board->first_letter_boxes_collider.size(), 3u);
  Object* holder = board->crab_hold_rect.get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->child_count(), 3u) << "the holder's children are shuffled as crabs";
  std::set<const Object*> slots;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("piece " + std::to_string(i + 1));
    game::CrabExpressions* crab = board->carrier_crabs[i].get();
    engine::BoxCollider* collider = board->first_letter_boxes_collider[i].get();
    ASSERT_TRUE(crab && collider);
    Object& piece = collider->object();
    EXPECT_EQ(piece.parent(), &crab->object()) << "piece i rides on crab i";
    EXPECT_EQ(crab->object().parent(), holder);
    EXPECT_NE(crab->object().get_component<engine::AnimationStateMachine>(), nullptr);
    // The board loads with its pieces deaf to the pointer; the play test waits for these colliders
    // to come on before it drags.
    EXPECT_FALSE(collider->enabled()) << "not draggable before the crabs arrive";
    auto* drag = piece.get_component<game::LetterPieceDrag>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->stage, 1);
    EXPECT_EQ(drag->crab_expressions.get(), crab);
    // The sound index counts from 0 while letters count from 1, so letter 8 has index 7.
    EXPECT_EQ(drag->letter_sound_index, n - 1);
    // This is how near to its slot a piece must be let go of to be taken. The lower bound leaves
    // room for a small hand, the upper one keeps a piece from being taken on a neighbour's slot.
    EXPECT_GE(drag->piece_distance, 120);
    EXPECT_LE(drag->piece_distance, 160);
    ASSERT_NE(drag->transparent_circle_image.get(), nullptr);
    EXPECT_TRUE(drag->transparent_circle_image.get()->enabled());
    Object* slot = drag->slot.get();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slots.insert(slot).second) << "two pieces share a slot";
    // The slot object itself is active and only its image is off, so a landing has just the image
    // to switch on.
    EXPECT_TRUE(slot->active_in_hierarchy());
    EXPECT_FALSE(image_on(slot)) << "a slot shows its piece only once it has landed";
    // With the slots under the one object, hiding it clears them together when the coloured letter
    // takes over.
    EXPECT_EQ(slot->parent(), board->full_piece.get());
    // While dragged, the piece hangs on the drag layer and its slot under another parent. Their
    // positions can be compared only if both parents cover the same rectangle.
    expect_same_frame(drag->mouse_down_child.get(), slot->parent(), "drag layer and slots");
    expect_same_anchors(piece, slot, "piece and slot");
  }
}

// The candidates are three parallel entries again, and index 2 is the right letter. The two before
// it are decoys, recognised by having no slot.
TEST_P(BoardLetter, ThreeCandidatesWithTheRightLetterLastAimedAtTheSmallOutline) {
  const int n = GetParam();
  ASSERT_EQ(board->choice_crabs.size(), 3u);
  ASSERT_EQ(board->full_letter_boxes_collider.size(), 3u);
  Object* holder = board->crab_hold_rect_full_letter.get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->child_count(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("candidate " + std::to_string(i + 1));
    engine::BoxCollider* collider = board->full_letter_boxes_collider[i].get();
    game::CrabExpressions* crab = board->choice_crabs[i].get();
    ASSERT_TRUE(collider && crab);
    Object& letter = collider->object();
    // The letter-choice close looks for the candidate among its crab's own children.
    EXPECT_EQ(letter.parent(), &crab->object());
    // That close hides every child but the crab's own body, which must walk out.
    bool has_body = false;
    // The tag is taken from the game's own constant, so the test follows it if it changes. A
    // tagged child with nothing under it does not count as a body.
    for (Object* part : crab->object().children())
      has_body = has_body || (part->tag() == game::CrabExpressions::kBodyTag && part->child_count() > 0);
    EXPECT_TRUE(has_body) << "no child of the crab is tagged as its body";
    // Tagged as the body, the candidate would be spared by the close and stay on view.
    EXPECT_NE(letter.tag(), game::CrabExpressions::kBodyTag);
    EXPECT_FALSE(collider->enabled());
    ASSERT_NE(letter.get_component<engine::Image>(), nullptr);
    auto* drag = letter.get_component<game::LetterPieceDrag>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->stage, 2);
    EXPECT_EQ(drag->crab_expressions.get(), crab);
    if (i == 2) {
      ASSERT_NE(drag->slot.get(), nullptr);
      EXPECT_EQ(drag->letter_sound_index, n - 1);
      // For letter 8 this is "letters/8/choice".
      EXPECT_EQ(letter.get_component<engine::Image>()->sprite.id(), "letters/" + std::to_string(n) + "/choice");
      EXPECT_FALSE(image_on(drag->slot.get()));
      EXPECT_EQ(drag->slot.get()->parent(), board->alphabet_small_letter.get());
      expect_same_frame(drag->mouse_down_child.get(), drag->slot.get()->parent(), "drag layer and choice slot");
      expect_same_anchors(letter, drag->slot.get(), "letter and choice slot");
    } else {
      EXPECT_EQ(drag->slot.get(), nullptr) << "a decoy has no slot";
      // Which other letter a decoy stands for is left open; it must only differ from the right
      // one.
      EXPECT_NE(drag->letter_sound_index, n - 1);
    }
  }
  // A candidate let go of where it rests (a tap) goes back to its crab: on the
  // drag layer, as the handler reads it, it is below the height above which
  // a decoy falls away. Pulled up toward the outline, it is above it.
  holder->set_anchored_position(game::LetterBoard::kCrabsInPosition);
  // This part moves the candidates off their crabs, so it comes after the checks of their parents.
  for (std::size_t i = 0; i < 3; ++i) {
    Object& letter = board->full_letter_boxes_collider[i].get()->object();
    Object* layer = letter.get_component<game::LetterPieceDrag>()->mouse_down_child.get();
    ASSERT_NE(layer, nullptr);
    // The letter must stay where it is drawn while it changes parent, so that its position then
    // reads as a height on the drag layer.
    letter.set_parent(layer, true);
    EXPECT_LT(letter.anchored_position().y, game::LetterPieceDrag::kDecoyDropHeight) << "candidate " << i + 1;
    // The outline's lower edge is measured from the layer's centre: with the centre at 540 and the
    // edge at 700, the height is 160. Taking the lowest edge means that a decoy brought anywhere
    // onto the outline is high enough to fall.
    EXPECT_GT(drawn(*board->alphabet_small_letter.get()->find("OutlineSmall")).min.y - drawn(*layer).centre().y,
              game::LetterPieceDrag::kDecoyDropHeight);
  }
}

// Pieces are first sorted by their match index, then the chain is walked from the one slot that
// starts shown. Each piece must aim at the slot the walk has reached, and its next_piece gives the
// following one.
TEST_P(BoardLetter, AnimalSlotsAreShownOneAfterTheOtherAsPiecesLand) {
  const int n = GetParam();
  const ArtLayout animal = animal_sidecar(n);
  Object* outline = board->animal_piece.get();
  Object* holder = board->crab_animal_hold.get();
  ASSERT_TRUE(outline && holder);
  ASSERT_EQ(outline->child_count(), animal.pieces.size()) << "one slot per piece: the landings that complete it";
  ASSERT_EQ(holder->child_count(), animal.pieces.size());

  // Follow the chain from the slot shown at the start.
  std::vector<const Object*> order;
  const Object* shown = nullptr;
  // The slot's own switch is read, since the outline above it is still hidden at this point and no
  // slot is active in the hierarchy.
  for (Object* slot : outline->children())
    if (slot->active_self()) {
      EXPECT_EQ(shown, nullptr) << "only the first slot is shown";
      shown = slot;
    }
  ASSERT_NE(shown, nullptr);
  // Piece number i goes to entry i - 1. There are as many crabs as entries, so two pieces with the
  // same number leave another entry null, which the walk below reports.
  std::vector<game::LetterPieceDrag*> drags(animal.pieces.size(), nullptr);
  for (Object* crab : holder->children()) {
    ASSERT_NE(crab->get_component<game::CrabExpressions>(), nullptr);
    Object* piece = crab->child(1);  // where the board looks for the carried piece
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(collider_on(piece));
    ASSERT_NE(piece->get_component<engine::BoxCollider>(), nullptr);
    auto* drag = piece->get_component<game::LetterPieceDrag>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->stage, 3);
    EXPECT_EQ(drag->crab_expressions.get(), crab->get_component<game::CrabExpressions>());
    ASSERT_NE(drag->slot.get(), nullptr);
    // The play test finds slots by this number as a name, so name and index must stay together.
    EXPECT_EQ(drag->slot.get()->name(), std::to_string(drag->drag_match_index)) << "the slot's name is its number";
    expect_same_frame(drag->mouse_down_child.get(), outline, "animal drag layer and slots");
    expect_same_anchors(*piece, drag->slot.get(), "animal piece and slot");
    // The range is asserted before the index is used to write into the vector.
    ASSERT_GE(drag->drag_match_index, 1);
    ASSERT_LE(drag->drag_match_index, static_cast<int>(drags.size()));
    drags[static_cast<std::size_t>(drag->drag_match_index - 1)] = drag;
  }
  // With three pieces the walk goes from slot 1 through the first piece's next_piece to slot 2,
  // then to slot 3, and the third piece's next_piece leaves it null.
  const Object* slot = shown;
  for (std::size_t k = 0; k < drags.size(); ++k) {
    ASSERT_NE(drags[k], nullptr);
    EXPECT_EQ(drags[k]->slot.get(), slot) << "piece " << k + 1 << " goes where the chain has got to";
    // This is the reverse of the letter slots, which start with their image off: here the slot's
    // image is the dark shape and the landed picture is a separate child.
    EXPECT_TRUE(image_on(slot)) << "an empty slot shows its dark shape";
    ASSERT_GE(slot->child_count(), 1u);
    EXPECT_FALSE(slot->child(0)->active_self()) << "the placed picture waits";
    order.push_back(slot);
    slot = drags[k]->next_piece.get();
    if (k + 1 < drags.size()) {
      ASSERT_NE(slot, nullptr) << "every piece but the last reveals the next slot";
      EXPECT_FALSE(slot->active_self());
    }
  }
  EXPECT_EQ(slot, nullptr) << "the completing piece reveals nothing";
  // A set drops repeats, so an equal size means that the walk visited no slot twice.
  EXPECT_EQ(std::set<const Object*>(order.begin(), order.end()).size(), drags.size());
}

TEST_P(BoardLetter, WhatTheStagesShowLaterStartsHidden) {
  ASSERT_NE(board->full_piece.get(), nullptr);
  EXPECT_TRUE(board->full_piece.get()->active_self());
  // Each object's own switch is read, so being hidden only through a parent does not pass.
  for (const engine::ObjectRef* r :
       {&board->colored_piece, &board->alphabet_small_letter, &board->alphabet_with_color, &board->animal_piece,
        &board->letter_name_label, &board->crab_hold_rect, &board->crab_hold_rect_full_letter, &board->crab_animal_hold,
        &board->animal_anim}) {
    ASSERT_NE(r->get(), nullptr);
    EXPECT_FALSE(r->get()->active_self()) << r->get()->path();
  }
  const auto* label = board->letter_name_label.get()->get_component<engine::Text>();
  ASSERT_NE(label, nullptr);
  // The animal's name, vowelled: without its marks it is the table's word.
  const std::string& word = cooked().letters.rows[static_cast<std::size_t>(GetParam() - 1)].animal.arabic;
  std::string bare;
  // Copies the label byte by byte, leaving out the vowel marks, which take two bytes each in
  // UTF-8. For D9 84 D9 8E, a letter and its mark, the first pair is copied and the second
  // dropped. Going by single bytes cannot lose step, because D9 only ever begins a character.
  for (std::size_t i = 0; i < label->text.size(); ++i) {
    // A plain char may be signed, and D9 would then be negative and never equal 0xD9.
    const auto a = static_cast<unsigned char>(label->text[i]);
    // On the last byte there is no next one; 0 stands in and matches no mark.
    const auto b = i + 1 < label->text.size() ? static_cast<unsigned char>(label->text[i + 1]) : 0;
    if (a == 0xD9 && ((b >= 0x8B && b <= 0x92) || b == 0xB0)) {  // U+064B..U+0652, U+0670
      // Steps over the mark's second byte; the loop's own increment passes the first.
      ++i;
      continue;
    }
    bare += label->text[i];
  }
  EXPECT_EQ(bare, word);
  // Both lengths are in bytes. The bare text already equals the word, so anything longer must come
  // from marks.
  EXPECT_GT(label->text.size(), word.size()) << "not vowelled";
}

// Where a piece's slot shows the piece, against the sidecar: the slot's part
// of the sprite, drawn on its rectangle, puts the piece's box centre at the
// outline's centre plus the box's offset, scaled as the outline is.
TEST_P(BoardLetter, LetterSlotsShowEachPieceWhereTheSidecarPutsIt) {
  const int n = GetParam();
  // The expected places come from the layout the art was written with, not from the board, so an
  // error in placing cannot agree with itself.
  const ArtLayout art = letter_sidecar(n);
  ASSERT_EQ(art.pieces.size(), 3u);
  Object* outline = root->find("FullPiece/Outline");
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->get_component<engine::Image>()->sprite.id(), "letters/" + std::to_string(n) + "/outline");
  const DrawnRect o = drawn(*outline);
  // The coloured letter replaces the outline and its pieces, so it must share their centre or the
  // letter would jump.
  expect_near(drawn(*board->colored_piece.get()).centre(), o.centre(), "coloured letter on the outline");
  const Vec2 canvas{static_cast<float>(art.canvas_width), static_cast<float>(art.canvas_height)};
  // Canvas units per pixel of the art: a canvas 1000 pixels wide drawn 600 units wide gives 0.6,
  // so a piece whose centre lies 100 pixels right of the middle belongs 60 units right of it.
  const Vec2 scale{o.size.x / canvas.x, o.size.y / canvas.y};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k + 1));
    const PieceLayout& p = art.pieces[k];
    auto* drag = board->first_letter_boxes_collider[k].get()->object().get_component<game::LetterPieceDrag>();
    Object* slot = drag->slot.get();
    const std::string k1 = std::to_string(k + 1);
    EXPECT_EQ(slot->get_component<engine::Image>()->sprite.id(), "letters/" + std::to_string(n) + "/slot_" + k1);
    // The offset's dy is added as it stands, so it counts upward like the canvas. The box's rows
    // count down from the top of the art, as the corner below shows.
    const Vec2 want =
        o.centre() + Vec2{static_cast<float>(p.centre_dx) * scale.x, static_cast<float>(p.centre_dy) * scale.y};
    // Halved as a float so that an odd sum keeps its half pixel: edges at 101 and 200 give 150.5.
    const Vec2 box_centre{static_cast<float>(p.box.x0 + p.box.x1) / 2.0f,
                          static_cast<float>(p.box.y0 + p.box.y1) / 2.0f};
    expect_near(shown_at(*slot, box_centre, canvas), want, "slot");
    // Both corners of the box too: the slot is drawn at the outline's scale.
    const Vec2 corner_want =
        o.min + Vec2{static_cast<float>(p.box.x1) * scale.x, (canvas.y - static_cast<float>(p.box.y0)) * scale.y};
    expect_near(shown_at(*slot, {static_cast<float>(p.box.x1), static_cast<float>(p.box.y0)}, canvas), corner_want,
                "slot corner");
    Object* hint = root->find("FullPiece/Hint" + k1);
    ASSERT_NE(hint, nullptr);
    expect_near(shown_at(*hint, box_centre, canvas), want, "hint");
    // The carried piece shows the same part of its sprite, only smaller.
    Object& piece = board->first_letter_boxes_collider[k].get()->object();
    EXPECT_EQ(piece.get_component<engine::Image>()->sprite.id(), p.sprite);
    // Equal offset and scale mean that piece and slot cut the same part out of their sprites, so
    // the picture does not shift inside its rectangle on landing.
    EXPECT_EQ(piece.get_component<engine::Image>()->uv_offset, slot->get_component<engine::Image>()->uv_offset);
    EXPECT_EQ(piece.get_component<engine::Image>()->uv_scale, slot->get_component<engine::Image>()->uv_scale);
    const Vec2 ps = piece.size_delta(), ss = slot->size_delta();
    // Comparing width over height lets the carried piece be smaller but not squashed.
    EXPECT_NEAR(ps.x / ps.y, ss.x / ss.y, 0.01f) << "carried at the slot's proportions";
    EXPECT_LE(ps.x, ss.x + kNear);
  }
}

// The same reckoning as for the letter, but the outline here is the animal object itself, the
// number of pieces varies, and the picture that appears on landing is checked besides the dark
// slot.
TEST_P(BoardLetter, AnimalSlotsShowEachPieceWhereTheSidecarPutsIt) {
  const int n = GetParam();
  const ArtLayout art = animal_sidecar(n);
  Object* outline = board->animal_piece.get();
  const DrawnRect o = drawn(*outline);
  const Vec2 canvas{static_cast<float>(art.canvas_width), static_cast<float>(art.canvas_height)};
  const Vec2 scale{o.size.x / canvas.x, o.size.y / canvas.y};
  for (std::size_t k = 0; k < art.pieces.size(); ++k) {
    SCOPED_TRACE("animal piece " + std::to_string(k + 1));
    const PieceLayout& p = art.pieces[k];
    // Slots are found by number, so piece k of the layout is compared with slot k whatever the
    // order of the children.
    Object* slot = outline->find(std::to_string(k + 1));
    ASSERT_NE(slot, nullptr);
    const Vec2 box_centre{static_cast<float>(p.box.x0 + p.box.x1) / 2.0f,
                          static_cast<float>(p.box.y0 + p.box.y1) / 2.0f};
    const Vec2 want =
        o.centre() + Vec2{static_cast<float>(p.centre_dx) * scale.x, static_cast<float>(p.centre_dy) * scale.y};
    expect_near(shown_at(*slot, box_centre, canvas), want, "slot");
    Object* placed = slot->child(0);
    EXPECT_EQ(placed->get_component<engine::Image>()->sprite.id(), p.sprite);
    // The dark shape and the placed picture must agree on the spot, or the piece would move as it
    // is revealed.
    expect_near(shown_at(*placed, box_centre, canvas), want, "placed piece");
  }
}

// Works as the letter fixture does, for the board that holds the two picture puzzles.
class BoardPicture : public BoardWorld, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    BoardWorld::SetUp();
    root = build(picture_id(GetParam()));
    ASSERT_NE(root, nullptr);
    board = root->get_component<game::PictureBoard>();
    ASSERT_NE(board, nullptr);
  }
  // k counts from 0 and the file names from 1: for letter 8, clip("p3", 0) is "voice/ar/p3_8_1".
  std::string clip(const std::string& puzzle, std::size_t k) const {
    return "voice/ar/" + puzzle + "_" + std::to_string(GetParam()) + "_" + std::to_string(k + 1);
  }
  Object* root = nullptr;
  game::PictureBoard* board = nullptr;
};

// Crab, picture, place and name clip share one index k, so a place out of order would be announced
// with another picture's name.
TEST_P(BoardPicture, CrabsCarryThreePicturesToPlacesWithDarkShapes) {
  const int n = GetParam();
  ASSERT_NE(board->alphabet_piece.get(), nullptr);
  EXPECT_TRUE(board->alphabet_piece.get()->active_self());
  ASSERT_EQ(board->carrier_crabs.size(), 3u);
  ASSERT_EQ(board->first_letter_boxes_collider.size(), 3u);
  ASSERT_EQ(board->picture_place.size(), 3u);
  ASSERT_EQ(board->picture_placed_name_audio.size(), 3u);
  EXPECT_EQ(board->crab_hold_rect.get()->child_count(), 3u);
  std::set<const Object*> places;
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE("picture " + std::to_string(k + 1));
    EXPECT_EQ(board->picture_placed_name_audio[k].id(), clip("p3", k));
    Object* place = board->picture_place[k].get();
    ASSERT_NE(place, nullptr);
    EXPECT_FALSE(image_on(place));
    engine::BoxCollider* collider = board->first_letter_boxes_collider[k].get();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->enabled());
    Object& picture = collider->object();
    EXPECT_EQ(picture.parent(), &board->carrier_crabs[k].get()->object());
    auto* drag = picture.get_component<game::PictureDrag>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->stage, 1);
    EXPECT_EQ(drag->slot.get(), place) << "picture k goes to place k, which names it";
    EXPECT_TRUE(places.insert(place).second);
    // The place shows its own image once the picture has landed, so both must carry the same
    // sprite or the picture would change on arrival.
    EXPECT_EQ(picture.get_component<engine::Image>()->sprite.id(), place->get_component<engine::Image>()->sprite.id());
    ASSERT_NE(drag->dark_pieces.get(), nullptr);
    // The dark shape is on view from the start, while the place that will show the picture in
    // colour is still off.
    EXPECT_TRUE(drag->dark_pieces.get()->active_in_hierarchy());
    EXPECT_EQ(drag->dark_pieces.get()->get_component<engine::Image>()->sprite.id(),
              "pictures/" + std::to_string(n) + "/p3_" + std::to_string(k + 1) + "_dark");
    EXPECT_EQ(drag->crab_expressions.get(), board->carrier_crabs[k].get());
    ASSERT_NE(drag->transparent_circle_image.get(), nullptr);
    EXPECT_GE(drag->piece_distance, 120);
    expect_same_frame(drag->mouse_down_child.get(), place->parent(), "drag layer and places");
    expect_same_anchors(picture, place, "picture and place");
  }
}

// The front water layer holds the cover as its first child and the pictures as its second. Places
// are reached from the board's own array, and each picture is matched to its place by the slot it
// aims at.
TEST_P(BoardPicture, FourPlacesWaitUnderTheWaterForThePicturesFloatingInIt) {
  ASSERT_NE(board->alphabet_piece_1.get(), nullptr);
  EXPECT_FALSE(board->alphabet_piece_1.get()->active_self());
  ASSERT_EQ(board->piece_place_transform.size(), 4u);
  ASSERT_EQ(board->piece_place_audio.size(), 4u);
  Object* water = board->drag_piece_hold_water_layer.get();
  Object* bottom = board->water_anim_bottom.get();
  ASSERT_TRUE(water && bottom);
  // The counts are asserted first because the checks below reach children by index.
  ASSERT_GE(water->child_count(), 2u);
  ASSERT_GE(bottom->child_count(), 1u);
  EXPECT_NE(water->get_component<engine::AuthoredTween>(), nullptr);
  EXPECT_NE(bottom->get_component<engine::AuthoredTween>(), nullptr);
  EXPECT_TRUE(water->child(0)->active_self()) << "the cover, hidden at the end of the opening";
  EXPECT_FALSE(water->child(1)->active_self()) << "the pictures, shown then";
  EXPECT_FALSE(bottom->child(0)->active_self());

  // Pictures under the front layer's second child, one per place.
  std::vector<const Object*> pictures(4, nullptr);
  // The board gives no list of these pictures, so they are sorted by the place their slot points
  // to. Children without a drag handler are passed over, and a place that no picture aims at stays
  // null and fails below.
  for (Object* o : water->child(1)->children()) {
    auto* drag = o->get_component<game::PictureDrag>();
    if (!drag) continue;
    EXPECT_EQ(drag->stage, 2);
    EXPECT_TRUE(collider_on(o)) << "the board never switches puzzle 4's colliders";
    for (std::size_t k = 0; k < 4; ++k)
      if (drag->slot.get() == board->piece_place_transform[k].get()) pictures[k] = o;
  }
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE("place " + std::to_string(k + 1));
    EXPECT_EQ(board->piece_place_audio[k].id(), clip("p4", k));
    Object* place = board->piece_place_transform[k].get();
    ASSERT_NE(place, nullptr);
    ASSERT_NE(place->parent(), nullptr);
    // Each place sits in a group of its own, and it is the group that starts hidden.
    EXPECT_FALSE(place->parent()->active_self()) << "shown during the opening";
    EXPECT_EQ(place->parent()->child(0), place) << "what dips while the place is named";
    // A placed picture must not be seen through the translucent front water.
    EXPECT_GT(place->parent()->sibling_index(), water->sibling_index()) << "place drawn under the water";
    EXPECT_FALSE(image_on(place));
    ASSERT_NE(pictures[k], nullptr) << "no picture goes there";
    auto* drag = pictures[k]->get_component<game::PictureDrag>();
    ASSERT_NE(drag->dark_pieces.get(), nullptr);
    EXPECT_TRUE(drag->dark_pieces.get()->active_self());
    ASSERT_NE(drag->transparent_circle_image.get(), nullptr);
    expect_same_frame(drag->mouse_down_child.get(), place->parent(), "drag layer and place group");
    expect_same_anchors(*pictures[k], place, "picture and place");
    // Only the distance across counts, to either side: a picture at x 300 over a place at 350 is
    // 50 away and fails.
    EXPECT_GT(std::fabs(drawn(*pictures[k]).centre().x - drawn(*place).centre().x), 100)
        << "a picture does not float right under its own place";
  }
}

// The two water layers of puzzle 4 reach past both sides of the widest screen
// (21:9, 2520 units across) wherever their sway has taken them, and show
// their art at its own aspect: a layer wider than its art repeats it.
TEST_P(BoardPicture, TheWaterReachesBothEdgesOfTheWidestScreenUnstretched) {
  constexpr float kWidestHalf = 2520.0f / 2;
  Object* front = board->drag_piece_hold_water_layer.get();
  Object* back = board->water_anim_bottom.get();
  ASSERT_TRUE(front && back);
  const float middle = drawn(*root).centre().x;
  for (Object* layer : {front, back}) {
    SCOPED_TRACE(layer->name());
    auto* sway = layer->get_component<engine::AuthoredTween>();
    ASSERT_NE(sway, nullptr);
    // The sign of the sway decides which edge is at risk: a positive one draws the left edge
    // inward, a negative one the right.
    const float to = sway->to.x;  // relative: the layer swings between 0 and `to`
    const DrawnRect r = drawn(*layer);
    // With a sway of 80 the left edge must rest at -1340 or further out, so that it is still at
    // -1260 when fully swung. The right edge then needs only 1260, since min(0, 80) adds nothing.
    EXPECT_LE(r.min.x - middle + std::max(0.0f, to), -kWidestHalf);
    EXPECT_GE(r.min.x + r.size.x - middle + std::min(0.0f, to), kWidestHalf);

    const auto* image = layer->get_component<engine::Image>();
    ASSERT_NE(image, nullptr);
    const engine::AssetEntry* art = engine::AssetStore::instance().entry(image->sprite.id());
    ASSERT_NE(art, nullptr) << image->sprite.id();
    // Canvas units per art pixel, across and down.
    const double across = r.size.x / (static_cast<double>(image->uv_scale.x) * art->width);
    const double down = r.size.y / (static_cast<double>(image->uv_scale.y) * art->height);
    EXPECT_NEAR(across, down, 0.01 * down);
  }
}

// GoogleTest runs a parametrised suite only for the values given here, so a new suite in this file
// needs a line of its own.
INSTANTIATE_TEST_SUITE_P(Letters, BoardLoad, ::testing::ValuesIn(sample_letters()));
INSTANTIATE_TEST_SUITE_P(Letters, BoardLetter, ::testing::ValuesIn(sample_letters()));
INSTANTIATE_TEST_SUITE_P(Letters, BoardPicture, ::testing::ValuesIn(sample_letters()));

}  // namespace
}  // namespace cooker::board_testing
