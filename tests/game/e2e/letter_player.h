#pragma once
// Plays a letter through the real cooked game as a child would: chooses it
// on the selection screen, drags every piece of the letter board and every
// picture of the picture board onto its place, and presses the controls the
// boards show. Pieces and their places are found through the boards' own
// fields; time is simulated, and each wait lasts only until the next thing
// to press or drag is ready.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/autoplay/board_moves.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/screens/letter_button.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {

using autoplay::kClose;
using autoplay::kOpening;

class LetterPlayer : public CookedGame {
 protected:
  int pref_of(int puzzle, int ordinal) {
    return h().pref("AlphabetProgress" + std::to_string(puzzle) + std::to_string(ordinal));
  }

  // Puzzle 1 (build the letter, then choose it) and puzzle 2 (the animal).
  // `on_choice_ready` runs once the letter choice's candidates can be pressed.
  void play_letter_board(int n, const std::function<void()>& on_choice_ready = {}) {
    LetterBoard* board = LetterBoard::instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->object().path(), "Canvas/Board/AlphabetPiecepanal" + std::to_string(n));

    // The three pieces of the letter, each onto its own slot.
    ASSERT_TRUE(
        step_until([&] { return autoplay::letter_pieces_ready(*board); }, kOpening, "the letter's pieces to arrive"));
    const std::vector<autoplay::Move> letter = autoplay::letter_piece_moves(*board);
    ASSERT_EQ(letter.size(), 3u);
    for (const autoplay::Move& m : letter) {
      ASSERT_NE(m.place.get(), nullptr) << m.piece.get()->path();
      drop_on(*m.piece.get(), *m.place.get());
      EXPECT_FALSE(m.piece.get()->active_self()) << m.piece.get()->path() << " did not land";
    }
    EXPECT_EQ(pref_of(1, n), 0) << "puzzle 1 counted before its letter was chosen";
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextStage"); }, kClose, "the next-stage button"));
    EXPECT_TRUE(shown("Canvas/LetterName"));
    ASSERT_TRUE(h().tap("Canvas/NextStage"));

    // The letter choice: only the right candidate has a slot.
    ASSERT_TRUE(
        step_until([&] { return autoplay::choice_ready(*board); }, kOpening, "the candidate letters to arrive"));
    if (on_choice_ready) on_choice_ready();
    for (const auto& collider : board->full_letter_boxes_collider)
      ASSERT_NE(collider.get()->object().get_component<LetterPieceDrag>(), nullptr);
    const std::vector<autoplay::Move> right = autoplay::choice_moves(*board);
    ASSERT_EQ(right.size(), 1u) << "candidates with a slot";
    engine::Object& choice = *right.front().piece.get();
    EXPECT_EQ(choice.get_component<engine::Image>()->sprite.id(), "letters/" + std::to_string(n) + "/choice");
    drop_on(choice, *right.front().place.get());

    // The animal, in the order its slots come up: each piece's slot is shown
    // once the piece before it has landed.
    ASSERT_NE(board->crab_animal_hold.get(), nullptr);
    const std::vector<engine::ObjectRef> pieces = autoplay::animal_pieces(*board);
    ASSERT_FALSE(pieces.empty());
    ASSERT_TRUE(step_until([&] { return autoplay::animal_pieces_ready(pieces); }, kClose + kOpening,
                           "the animal's pieces to arrive"));
    std::size_t placed = 0;
    for (std::size_t round = 0; round < pieces.size(); ++round) {
      const autoplay::Move next = autoplay::next_animal_move(pieces);
      ASSERT_NE(next.piece.get(), nullptr) << "no animal piece has its slot showing after " << placed << " landed";
      drop_on(*next.piece.get(), *next.place.get());
      EXPECT_FALSE(next.piece.get()->active_self()) << next.piece.get()->path() << " did not land";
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

    ASSERT_TRUE(
        step_until([&] { return autoplay::crab_pictures_ready(*board); }, kOpening, "the crabs' pictures to arrive"));
    const std::vector<autoplay::Move> crabs = autoplay::crab_picture_moves(*board);
    ASSERT_EQ(crabs.size(), board->first_letter_boxes_collider.size());
    for (const autoplay::Move& m : crabs) {
      ASSERT_NE(m.place.get(), nullptr) << m.piece.get()->path();
      drop_on(*m.piece.get(), *m.place.get());
      EXPECT_FALSE(m.piece.get()->active_self()) << m.piece.get()->path() << " did not land";
    }
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextStage"); }, kClose, "the button to puzzle 4"));
    EXPECT_EQ(pref_of(3, n), 3);
    ASSERT_TRUE(h().tap("Canvas/NextStage"));

    engine::Object* pictures = autoplay::water_pictures(*board);
    ASSERT_NE(pictures, nullptr);
    ASSERT_TRUE(step_until([&] { return pictures->active_in_hierarchy(); }, kOpening, "the water to move aside"));
    const std::vector<autoplay::Move> water = autoplay::water_picture_moves(*pictures);
    ASSERT_EQ(water.size(), board->piece_place_transform.size());
    for (const autoplay::Move& m : water) {
      ASSERT_NE(m.place.get(), nullptr);
      drop_on(*m.piece.get(), *m.place.get());
    }
    for (const autoplay::Move& m : water)
      EXPECT_FALSE(m.piece.get()->active_self()) << m.piece.get()->path() << " did not land";
    ASSERT_TRUE(step_until([&] { return shown("Canvas/NextLetter"); }, kClose, "the next-letter button"));
    EXPECT_EQ(pref_of(4, n), 4);
  }

  // Runs frames until `ready` holds, at most `max_seconds` of game time.
  bool step_until(const std::function<bool()>& ready, float max_seconds, const std::string& what) {
    const int frames = static_cast<int>(std::ceil(max_seconds * 60));
    for (int i = 0; i < frames; ++i) {
      if (ready()) return true;
      h().frames(1);
      // A scene load runs on its own thread, in real time.
      if (scenes().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ready()) return true;
    ADD_FAILURE() << "waited " << max_seconds << " s for " << what;
    return false;
  }

  // Presses the piece where it is and lets it go over the middle of `place`.
  void drop_on(const engine::Object& piece, const engine::Object& place) {
    h().drag_between(engine::Harness::centre_of(piece), engine::Harness::centre_of(place), autoplay::kDragSteps);
  }

  bool shown(const std::string& path) {
    engine::Object* o = find(path);
    return o && o->active_in_hierarchy();
  }

  LetterButton* letter_button(int ordinal) { return autoplay::letter_button(world(), ordinal); }

  // Pages the strip on (its left arrow) until the letter's button is on the
  // screen and still, then presses it.
  bool press_letter(int ordinal) {
    LetterButton* button = letter_button(ordinal);
    if (!button) {
      ADD_FAILURE() << "no button for letter " << ordinal;
      return false;
    }
    const engine::ObjectRef b(&button->object());
    auto x = [&] { return engine::Harness::centre_of(*b.get()).x; };
    for (int page = 0; !autoplay::on_screen(*b.get()); ++page) {
      if (page == autoplay::kStripPages || !h().tap("Canvas/Prev")) return false;
      autoplay::StripSettling strip(x());
      if (!step_until([&] { return strip.settled(x()); }, 3, "the strip to come to rest")) return false;
    }
    return h().tap(b.get()->path());
  }

  // Each mark of the letter's button, lit or not.
  std::vector<bool> marks_of(int ordinal) {
    std::vector<bool> lit;
    if (LetterButton* b = letter_button(ordinal))
      for (const engine::ObjectRef& m : b->dot_transform) lit.push_back(m.get() && m.get()->active_self());
    return lit;
  }
};

}  // namespace game::testing
