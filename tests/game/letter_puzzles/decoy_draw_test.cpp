// The letter choice's wrong candidates.
#include "game/letter_puzzles/decoy_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/platform/random.h"

namespace game {
namespace {

// Checks the draw of wrong letters from a pool numbered from 0, each time with a generator seeded
// by the test, so a failure can be repeated. It covers what a draw must hold for many seeds, that
// the result depends on the seed alone, and that impossible requests give an empty list.
TEST(DecoyDraw, DrawsDistinctLettersOtherThanTheChosenOneFromThePool) {
  struct Case {
    int pool, chosen, count;
  };
  // The smallest pool leaves no choice; the ends of the pool as the chosen letter.
  const Case cases[] = {{3, 0, 2}, {3, 2, 2}, {28, 0, 2}, {28, 27, 2}, {28, 13, 5}, {4, 1, 3}, {28, 5, 0}};
  for (const Case& c : cases) {
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
      SCOPED_TRACE(testing::Message() << "pool " << c.pool << " chosen " << c.chosen << " seed " << seed);
      engine::Random random(seed);
      const std::vector<std::int32_t> drawn = draw_decoys(c.pool, c.chosen, c.count, random);
      ASSERT_EQ(drawn.size(), static_cast<std::size_t>(c.count));
      // A set drops repeats, so equal sizes mean no letter came twice.
      EXPECT_EQ(std::set<std::int32_t>(drawn.begin(), drawn.end()).size(), drawn.size()) << "two alike";
      for (std::int32_t letter : drawn) {
        EXPECT_NE(letter, c.chosen);
        EXPECT_GE(letter, 0);
        EXPECT_LT(letter, c.pool);
      }
    }
  }
}

TEST(DecoyDraw, TheSameSeedGivesTheSameDecoysAndSeedsVary) {
  std::set<std::vector<std::int32_t>> seen;
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    // Drawing moves a generator on, so the second draw needs its own, started from the same seed.
    engine::Random a(seed), b(seed);
    const std::vector<std::int32_t> first = draw_decoys(28, 4, 2, a);
    EXPECT_EQ(first, draw_decoys(28, 4, 2, b));
    seen.insert(first);
  }
  // Two seeds may draw the same letters by chance, so not all 20 results have to differ.
  EXPECT_GT(seen.size(), 10u) << "the draw hardly depends on the seed";
}

TEST(DecoyDraw, APoolTooSmallOrAChosenLetterOutsideItDrawsNothing) {
  engine::Random random(1);
  // A pool of 2 without the chosen letter leaves one candidate for two places, and nothing is
  // drawn rather than a shorter list.
  EXPECT_TRUE(draw_decoys(2, 0, 2, random).empty());
  EXPECT_TRUE(draw_decoys(0, 0, 2, random).empty());
  EXPECT_TRUE(draw_decoys(28, -1, 2, random).empty());
  EXPECT_TRUE(draw_decoys(28, 28, 2, random).empty());
  EXPECT_TRUE(draw_decoys(28, 0, -1, random).empty());
  // Nothing drawn from the generator either.
  engine::Random untouched(1);
  EXPECT_EQ(random.next_u64(), untouched.next_u64());
}

}  // namespace
}  // namespace game
