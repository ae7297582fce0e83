// The letter choice through the real cooked scene is fair: once the board has
// dressed its three candidates, the right letter and the two decoys are
// drawn alike (the same size, the same tint, each the candidate art of the
// letter it stands for), so nothing but the shape tells the right one. That
// every candidate art is painted in one colour is checked on the cooked art
// (tests/tools/letter_pieces_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "tests/game/e2e/letter_player.h"

namespace game::testing {
namespace {

struct Candidate {
  engine::Vec2 size;
  engine::Color tint;
  std::string sprite;
  int letter;  // ordinal it stands for
  bool right;
};

Candidate read(const engine::Object& o) {
  engine::Vec3 c[4];
  o.world_corners(c);
  const auto* image = o.get_component<engine::Image>();
  const auto* drag = o.get_component<LetterPieceDrag>();
  return {{c[2].x - c[0].x, c[2].y - c[0].y},
          image ? image->color : engine::Color{},
          image ? image->sprite.id() : "",
          drag ? drag->letter_sound_index + 1 : 0,
          drag && drag->slot.get() != nullptr};
}

class FairChoice : public LetterPlayer, public ::testing::WithParamInterface<int> {};

TEST_P(FairChoice, TheThreeCandidatesAreDrawnAlike) {
  const int n = GetParam();
  open(kSelection);
  ASSERT_TRUE(press_letter(n));
  ASSERT_TRUE(run_until_scene(kLetterPuzzles));
  std::vector<Candidate> seen;
  std::string built;
  play_letter_board(n, [&] {
    LetterBoard* board = LetterBoard::instance.get();
    ASSERT_NE(board, nullptr);
    for (const auto& collider : board->full_letter_boxes_collider) {
      ASSERT_NE(collider.get(), nullptr);
      seen.push_back(read(collider.get()->object()));
    }
    if (const engine::Object* coloured = board->colored_piece.get())
      if (const auto* image = coloured->get_component<engine::Image>()) built = image->sprite.id();
  });
  if (HasFatalFailure()) return;
  ASSERT_EQ(seen.size(), 3u);
  int right = 0;
  for (const Candidate& c : seen) {
    SCOPED_TRACE("candidate for letter " + std::to_string(c.letter));
    right += c.right;
    EXPECT_EQ(c.sprite, "letters/" + std::to_string(c.letter) + "/choice");
    EXPECT_NE(c.sprite, built) << "a candidate wears the art of the letter just built";
    EXPECT_GT(c.size.x, 100);
    EXPECT_NEAR(c.size.x, seen.front().size.x, 0.5);
    EXPECT_NEAR(c.size.y, seen.front().size.y, 0.5);
    EXPECT_EQ(c.tint.r, seen.front().tint.r);
    EXPECT_EQ(c.tint.g, seen.front().tint.g);
    EXPECT_EQ(c.tint.b, seen.front().tint.b);
    EXPECT_EQ(c.tint.a, seen.front().tint.a);
  }
  EXPECT_EQ(right, 1);
  EXPECT_EQ(built, "letters/" + std::to_string(n) + "/colored");
}

// A letter with no dots, dots above, dots below, and the last letter.
INSTANTIATE_TEST_SUITE_P(Letters, FairChoice, ::testing::Values(1, 3, 21, 28));

}  // namespace
}  // namespace game::testing
