// Every letter played from its button on the selection screen through all
// four puzzles on the real cooked boards, to the four marks on its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_drag.h"
#include "game/state/game_state.h"
#include "tests/game/e2e/letter_player.h"

namespace game::testing {
namespace {

// Generous bounds: an opening is an instruction and a 2 s walk, a close a
// few clips and tweens. Nothing waits longer than it takes.
constexpr float kOpening = 20;
constexpr float kClose = 40;

class EveryLetter : public LetterPlayer, public ::testing::WithParamInterface<int> {
 protected:
  int pref_of(int puzzle, int ordinal) {
    return h().pref("AlphabetProgress" + std::to_string(puzzle) + std::to_string(ordinal));
  }

  // Puzzle 1 (build the letter, then choose it) and puzzle 2 (the animal).
  void play_letter_board(int n) {
    LetterBoard* board = LetterBoard::instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->object().path(), "Canvas/Board/AlphabetPiecepanal" + std::to_string(n));

    // The three pieces of the letter, each onto its own slot.
    ASSERT_TRUE(step_until([&] { return all_enabled(board->first_letter_boxes_collider); }, kOpening,
                           "the letter's pieces to arrive"));
    ASSERT_EQ(board->first_letter_boxes_collider.size(), 3u);
    for (const auto& collider : board->first_letter_boxes_collider) {
      engine::Object& piece = collider.get()->object();
      LetterPieceDrag* drag = piece.get_component<LetterPieceDrag>();
      ASSERT_NE(drag, nullptr) << piece.path();
      engine::Object* slot = drag->slot.get();
      ASSERT_NE(slot, nullptr) << piece.path();
      drop_on(piece, *slot);
      EXPECT_FALSE(piece.active_self()) << piece.path() << " did not land";
    }
    EXPECT_EQ(pref_of(1, n), 0) << "puzzle 1 counted before its letter was chosen";
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextStage"); }, kClose, "the next-stage button"));
    EXPECT_TRUE(shown("Canvas/LetterName"));
    ASSERT_TRUE(h().tap("Canvas/NextStage"));

    // The letter choice: only the right candidate has a slot.
    ASSERT_TRUE(step_until([&] { return all_enabled(board->full_letter_boxes_collider); }, kOpening,
                           "the candidate letters to arrive"));
    engine::Object* right = nullptr;
    for (const auto& collider : board->full_letter_boxes_collider) {
      LetterPieceDrag* drag = collider.get()->object().get_component<LetterPieceDrag>();
      ASSERT_NE(drag, nullptr);
      if (!drag->slot.get()) continue;
      EXPECT_EQ(right, nullptr) << "two candidates have a slot";
      right = &drag->object();
    }
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->get_component<engine::Image>()->sprite.id(), "letters/" + std::to_string(n) + "/choice");
    drop_on(*right, *right->get_component<LetterPieceDrag>()->slot.get());

    // The animal, in the order its slots come up: each piece's slot is shown
    // once the piece before it has landed.
    engine::Object* crabs = board->crab_animal_hold.get();
    ASSERT_NE(crabs, nullptr);
    std::vector<engine::Object*> pieces;
    for (engine::Object* crab : crabs->children()) pieces.push_back(crab->child(1));
    ASSERT_FALSE(pieces.empty());
    ASSERT_TRUE(step_until(
        [&] {
          for (engine::Object* p : pieces) {
            auto* c = p->get_component<engine::BoxCollider>();
            if (!c || !c->enabled()) return false;
          }
          return true;
        },
        kClose + kOpening, "the animal's pieces to arrive"));
    std::size_t placed = 0;
    for (std::size_t round = 0; round < pieces.size(); ++round) {
      engine::Object* next = nullptr;
      for (engine::Object* p : pieces) {
        LetterPieceDrag* drag = p->get_component<LetterPieceDrag>();
        if (drag && p->active_self() && drag->slot.get() && drag->slot.get()->active_self()) next = p;
      }
      ASSERT_NE(next, nullptr) << "no animal piece has its slot showing after " << placed << " landed";
      drop_on(*next, *next->get_component<LetterPieceDrag>()->slot.get());
      EXPECT_FALSE(next->active_self()) << next->path() << " did not land";
      ++placed;
    }
    EXPECT_EQ(placed, pieces.size());
    ASSERT_TRUE(step_until([&] { return shown("Canvas/Next"); }, kClose, "the final next button"));
    EXPECT_EQ(pref_of(1, n), 1);
    EXPECT_EQ(pref_of(2, n), 2);
  }

  // Puzzle 3 (the crabs' pictures) and puzzle 4 (the pictures in the water).
  void play_picture_board(int n) {
    PictureBoard* board = PictureBoard::instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->object().path(), "Canvas/Board/AlphabetPiecepanal" + std::to_string(n));

    ASSERT_TRUE(step_until([&] { return all_enabled(board->first_letter_boxes_collider); }, kOpening,
                           "the crabs' pictures to arrive"));
    for (const auto& collider : board->first_letter_boxes_collider) {
      engine::Object& picture = collider.get()->object();
      PictureDrag* drag = picture.get_component<PictureDrag>();
      ASSERT_NE(drag, nullptr) << picture.path();
      ASSERT_NE(drag->slot.get(), nullptr) << picture.path();
      drop_on(picture, *drag->slot.get());
      EXPECT_FALSE(picture.active_self()) << picture.path() << " did not land";
    }
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextStage"); }, kClose, "the button to puzzle 4"));
    EXPECT_EQ(pref_of(3, n), 3);
    ASSERT_TRUE(h().tap("Canvas/NextStage"));

    // The pictures lie in the front water layer's second child, shown when
    // the water has moved aside.
    engine::Object* water = board->drag_piece_hold_water_layer.get();
    ASSERT_NE(water, nullptr);
    engine::Object* pictures = water->child(1);
    ASSERT_NE(pictures, nullptr);
    ASSERT_TRUE(step_until([&] { return pictures->active_in_hierarchy(); }, kOpening, "the water to move aside"));
    std::vector<PictureDrag*> drags = pictures->get_components_in_children<PictureDrag>();
    ASSERT_EQ(drags.size(), board->piece_place_transform.size());
    std::vector<engine::ObjectRef> held;
    for (PictureDrag* drag : drags) held.emplace_back(&drag->object());
    for (PictureDrag* drag : drags) {
      ASSERT_NE(drag->slot.get(), nullptr);
      drop_on(drag->object(), *drag->slot.get());
    }
    for (const engine::ObjectRef& p : held) EXPECT_FALSE(p.get()->active_self()) << p.get()->path() << " did not land";
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextLetter"); }, kClose, "the next-letter button"));
    EXPECT_EQ(pref_of(4, n), 4);
  }
};

TEST_P(EveryLetter, PlaysAllFourPuzzlesAndLightsItsFourMarks) {
  const int n = GetParam();
  open(kSelection);
  EXPECT_EQ(marks_of(n), std::vector<bool>(4, false));
  ASSERT_TRUE(press_letter(n));
  ASSERT_TRUE(run_until_scene(kLetterPuzzles));
  ASSERT_EQ(GameState::instance.get()->selected_letter, n);

  play_letter_board(n);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(h().tap("Canvas/Next"));
  ASSERT_TRUE(run_until_scene(kPicturePuzzles));

  play_picture_board(n);
  if (HasFatalFailure()) return;
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(pref_of(p, n), p) << "puzzle " << p;

  // On to the next letter, which starts with its puzzle 1; from there (or
  // straight after the last letter) back to the selection.
  ASSERT_TRUE(h().tap("Canvas/NextLetter"));
  if (n < 28) {
    const engine::ObjectRef old_canvas(find("Canvas"));
    ASSERT_TRUE(step_until([&] { return !old_canvas.get() && active() == kLetterPuzzles; }, 20,
                           "the next letter's puzzles"));
    ASSERT_TRUE(run_until_scene(kLetterPuzzles));
    EXPECT_EQ(GameState::instance.get()->selected_letter, n + 1);
    ASSERT_TRUE(h().tap("Canvas/Back"));
  }
  ASSERT_TRUE(run_until_scene(kSelection));
  EXPECT_EQ(marks_of(n), std::vector<bool>(4, true));
  if (n < 28) {
    EXPECT_EQ(marks_of(n + 1), std::vector<bool>(4, false)) << "the next letter was never played";
  }
}

INSTANTIATE_TEST_SUITE_P(Alphabet, EveryLetter, ::testing::Range(1, 29),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Letter" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace game::testing
