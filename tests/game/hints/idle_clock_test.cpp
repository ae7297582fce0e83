// The idle clock on its own: when it asks for help, and what sets it back.
#include <gtest/gtest.h>

#include <vector>

#include "game/hints/idle_clock.h"

namespace game {
namespace {

using Help = IdleClock::Help;

// Runs 1/60 s frames; returns at which frames (1-based) help was asked.
std::vector<std::pair<int, Help>> run(IdleClock& clock, int frames, int touch_at = -1, int blocked_from = -1,
                                      int blocked_to = -1) {
  std::vector<std::pair<int, Help>> asked;
  for (int f = 1; f <= frames; ++f) {
    // Both ends of the range are blocked. With the defaults of -1, f <= blocked_to is false from
    // frame 1 on, and touch_at matches no frame.
    const bool blocked = f >= blocked_from && f <= blocked_to;
    const Help h = clock.advance(1.0f / 60, f == touch_at, !blocked);
    if (h != Help::None) asked.push_back({f, h});
  }
  return asked;
}

TEST(IdleClock, SaysAgainAtEightSecondsAndHintsAtFifteenThenStartsOver) {
  IdleClock clock;
  // 31 s holds two whole rounds of 15 s. The hint at frame 900 puts the clock back to zero, so the
  // second round is the first plus 900: 480 becomes 1380.
  const auto asked = run(clock, 60 * 31);
  const std::vector<std::pair<int, Help>> expected = {
      {480, Help::SayAgain}, {900, Help::ShowHint}, {1380, Help::SayAgain}, {1800, Help::ShowHint}};
  ASSERT_EQ(asked.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A float clock may land a frame late, never early.
    EXPECT_GE(asked[i].first, expected[i].first) << i;
    EXPECT_LE(asked[i].first, expected[i].first + 1) << i;
    EXPECT_EQ(asked[i].second, expected[i].second) << i;
  }
}

TEST(IdleClock, ATouchOrAMomentWithoutHelpStartsItOver) {
  struct Case {
    const char* what;
    int touch_at, blocked_from, blocked_to;
    int first_help_frame;  // 8 s after what set it back
  };
  const Case cases[] = {
      {"touch at 7 s", 420, -1, -1, 420 + 480},
      {"touch at 10 s, after the instruction", 600, -1, -1, 600 + 480},
      {"a close from 5 s to 12 s", -1, 300, 720, 720 + 480},
  };
  for (const Case& c : cases) {
    IdleClock clock;
    const auto asked = run(clock, 60 * 40, c.touch_at, c.blocked_from, c.blocked_to);
    ASSERT_FALSE(asked.empty()) << c.what;
    // Skips help asked before the interruption: with the touch at frame 600, the entry near 480 is
    // passed over for the one near 1080. The unused field is -1, so max picks the one that
    // applies.
    auto after = asked.begin();
    while (after != asked.end() && after->first < std::max(c.touch_at, c.blocked_to)) ++after;
    ASSERT_NE(after, asked.end()) << c.what;
    EXPECT_NEAR(after->first, c.first_help_frame, 1) << c.what;
    EXPECT_EQ(after->second, Help::SayAgain) << c.what;
  }
}

TEST(IdleClock, HoldsAtZeroWhileNothingCanBeHelped) {
  IdleClock clock;
  EXPECT_TRUE(run(clock, 60 * 60, -1, 1, 60 * 60).empty());
  // Holding back the help alone would leave 60 s on the clock; zero shows that blocked time is not
  // counted.
  EXPECT_EQ(clock.idle_seconds(), 0);
}

TEST(IdleClock, ALongFrameGoesStraightToTheHint) {
  IdleClock clock;
  // 20 s passes both limits in one step, and only the later help is given.
  EXPECT_EQ(clock.advance(20, false, true), Help::ShowHint);
  // The hint has just put the clock at zero, and a negative step must not take it below.
  EXPECT_EQ(clock.advance(-1, false, true), Help::None);
  EXPECT_EQ(clock.idle_seconds(), 0);
}

}  // namespace
}  // namespace game
