#pragma once
// Plays a letter through the real cooked game as a child would: chooses it
// on the selection screen, drags every piece of the letter board and every
// picture of the picture board onto its place, and presses the controls the
// boards show. Pieces and their places are found through the boards' own
// fields; time is simulated, and each wait lasts only until the next thing
// to press or drag is ready.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/image.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_drag.h"
#include "game/screens/letter_button.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {

// Generous bounds: an opening is an instruction and a 2 s walk, a close a
// few clips and tweens. Nothing waits longer than it takes.
constexpr float kOpening = 20;
constexpr float kClose = 40;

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
    if (on_choice_ready) on_choice_ready();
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
    h().drag_between(engine::Harness::centre_of(piece), engine::Harness::centre_of(place), 6);
  }

  bool shown(const std::string& path) {
    engine::Object* o = find(path);
    return o && o->active_in_hierarchy();
  }

  static bool all_enabled(const std::vector<engine::Ref<engine::BoxCollider>>& colliders) {
    if (colliders.empty()) return false;
    for (const auto& c : colliders)
      if (!c.get() || !c.get()->enabled() || !c.get()->object().active_in_hierarchy()) return false;
    return true;
  }

  // The selection screen's button of letter `ordinal`, whatever its path.
  LetterButton* letter_button(int ordinal) {
    for (engine::Object* root : world().roots())
      for (LetterButton* b : root->get_components_in_children<LetterButton>(true))
        if (b->letter_number == ordinal) return b;
    return nullptr;
  }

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
    for (int page = 0; std::abs(x()) > 800; ++page) {
      if (page == 4 || !h().tap("Canvas/Prev")) return false;
      // Still for a few frames in a row: the page has snapped into place.
      float last = x();
      int still = 0;
      if (!step_until(
              [&] {
                const float now = x();
                still = std::abs(now - last) < 0.01f ? still + 1 : 0;
                last = now;
                return still >= 5;
              },
              3, "the strip to come to rest"))
        return false;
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
