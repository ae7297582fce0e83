// Every letter played from its button on the selection screen through all
// four puzzles on the real cooked boards, to the four marks on its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/letter_puzzles/alphabet_pieces_scritps.h"
#include "game/letter_puzzles/drag.h"
#include "game/picture_puzzles/alphabet_drag_pieces_scritps.h"
#include "game/picture_puzzles/drag_puzzle.h"
#include "game/state/game_manager.h"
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
    AlphabetPiecesScritps* board = AlphabetPiecesScritps::Instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->object().path(), "Canvas/Board/AlphabetPiecepanal" + std::to_string(n));

    // The three pieces of the letter, each onto its own slot.
    ASSERT_TRUE(step_until([&] { return all_enabled(board->FirstLatterBoxesCollider); }, kOpening,
                           "the letter's pieces to arrive"));
    ASSERT_EQ(board->FirstLatterBoxesCollider.size(), 3u);
    for (const auto& collider : board->FirstLatterBoxesCollider) {
      engine::Object& piece = collider.get()->object();
      Drag* drag = piece.get_component<Drag>();
      ASSERT_NE(drag, nullptr) << piece.path();
      engine::Object* slot = drag->pecice.get();
      ASSERT_NE(slot, nullptr) << piece.path();
      drop_on(piece, *slot);
      EXPECT_FALSE(piece.active_self()) << piece.path() << " did not land";
    }
    EXPECT_EQ(pref_of(1, n), 0) << "puzzle 1 counted before its letter was chosen";
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextStage"); }, kClose, "the next-stage button"));
    EXPECT_TRUE(shown("Canvas/LetterName"));
    ASSERT_TRUE(h().tap("Canvas/NextStage"));

    // The letter choice: only the right candidate has a slot.
    ASSERT_TRUE(step_until([&] { return all_enabled(board->FullLatterBoxesCollider); }, kOpening,
                           "the candidate letters to arrive"));
    engine::Object* right = nullptr;
    for (const auto& collider : board->FullLatterBoxesCollider) {
      Drag* drag = collider.get()->object().get_component<Drag>();
      ASSERT_NE(drag, nullptr);
      if (!drag->pecice.get()) continue;
      EXPECT_EQ(right, nullptr) << "two candidates have a slot";
      right = &drag->object();
    }
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->get_component<engine::Image>()->sprite.id(), "letters/" + std::to_string(n) + "/choice");
    drop_on(*right, *right->get_component<Drag>()->pecice.get());

    // The animal, in the order its slots come up: each piece's slot is shown
    // once the piece before it has landed.
    engine::Object* crabs = board->CrabAnimalHold.get();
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
        Drag* drag = p->get_component<Drag>();
        if (drag && p->active_self() && drag->pecice.get() && drag->pecice.get()->active_self()) next = p;
      }
      ASSERT_NE(next, nullptr) << "no animal piece has its slot showing after " << placed << " landed";
      drop_on(*next, *next->get_component<Drag>()->pecice.get());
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
    AlphabetDragPiecesScritps* board = AlphabetDragPiecesScritps::Instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->object().path(), "Canvas/Board/AlphabetPiecepanal" + std::to_string(n));

    ASSERT_TRUE(step_until([&] { return all_enabled(board->FirstLatterBoxesCollider); }, kOpening,
                           "the crabs' pictures to arrive"));
    for (const auto& collider : board->FirstLatterBoxesCollider) {
      engine::Object& picture = collider.get()->object();
      DragPuzzle* drag = picture.get_component<DragPuzzle>();
      ASSERT_NE(drag, nullptr) << picture.path();
      ASSERT_NE(drag->pecice.get(), nullptr) << picture.path();
      drop_on(picture, *drag->pecice.get());
      EXPECT_FALSE(picture.active_self()) << picture.path() << " did not land";
    }
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextStage"); }, kClose, "the button to puzzle 4"));
    EXPECT_EQ(pref_of(3, n), 3);
    ASSERT_TRUE(h().tap("Canvas/NextStage"));

    // The pictures lie in the front water layer's second child, shown when
    // the water has moved aside.
    engine::Object* water = board->DragPieceHoldWaterLayer.get();
    ASSERT_NE(water, nullptr);
    engine::Object* pictures = water->child(1);
    ASSERT_NE(pictures, nullptr);
    ASSERT_TRUE(step_until([&] { return pictures->active_in_hierarchy(); }, kOpening, "the water to move aside"));
    std::vector<DragPuzzle*> drags = pictures->get_components_in_children<DragPuzzle>();
    ASSERT_EQ(drags.size(), board->PiecePlaceTransform.size());
    std::vector<engine::ObjectRef> held;
    for (DragPuzzle* drag : drags) held.emplace_back(&drag->object());
    for (DragPuzzle* drag : drags) {
      ASSERT_NE(drag->pecice.get(), nullptr);
      drop_on(drag->object(), *drag->pecice.get());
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
  ASSERT_EQ(GameManager::Instance.get()->LatterClickIndux, n);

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
    EXPECT_EQ(GameManager::Instance.get()->LatterClickIndux, n + 1);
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
