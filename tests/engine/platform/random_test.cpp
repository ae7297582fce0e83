/*
 * Pins down the seeded generator and the random bytes taken from the system. A Random gives the
 * same draws for the same seed, with range_int leaving out its maximum and range_float including
 * it. Fixed seeds make the statistical checks repeat exactly, so they pass or fail the same way on
 * each run. The system's bytes cannot be repeated, so those checks only reject results that chance
 * would practically never give.
 */
#include "engine/platform/random.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Takes the generator by reference, so each call goes on where the last one stopped.
std::vector<int> ints(Random& r, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.range_int(0, 1000));
  return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random a(7), b(7), other(8);
  std::vector<int> first = ints(a, 200);
  EXPECT_EQ(first, ints(b, 200));
  EXPECT_NE(first, ints(other, 200));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(a.range_float(0.25f, 1.f), b.range_float(0.25f, 1.f));

  // Seeding again starts the sequence over, whatever was drawn before: here 200 ints and 200
  // floats.
  a.seed(7);
  EXPECT_EQ(ints(a, 200), first);
  random().seed(7);
  EXPECT_EQ(ints(random(), 200), first);
}

// The generator (xoshiro256** through splitmix64) checks against its
// published reference outputs elsewhere; these pin our seeding and range
// mappings, so a seed replays the same game on every machine and build.
TEST(Random, SeededOutputIsFixedAcrossMachines) {
  // The dice and the speeds come from one generator, so the order and number of draws are part of
  // what is fixed. The hexadecimal floats name exact bit patterns, with no decimal rounding.
  Random r(2024);
  std::array<int, 8> dice{};
  for (int& d : dice) d = r.range_int(1, 7);
  std::array<float, 3> speeds{};
  for (float& s : speeds) s = r.range_float(0.25f, 1.f);

  EXPECT_EQ(dice, (std::array<int, 8>{1, 5, 1, 1, 5, 2, 3, 2}));
  EXPECT_EQ(speeds, (std::array<float, 3>{0x1.55ce38p-1f, 0x1.26e9a4p-2f, 0x1.949cc8p-1f}));
}

TEST(Random, RangeIntStaysInItsHalfOpenRangeAndReachesBothEnds) {
  struct Case {
    int min, max;
  };
  // {5, 6} holds the single value 5, which is both the first and the last. The ranges at the
  // limits of int catch arithmetic that overflows.
  const Case cases[] = {{0, 2}, {-3, 4}, {5, 6}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
  Random r(11);
  for (const Case c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    bool saw_min = false, saw_last = false;
    for (int i = 0; i < 2000; ++i) {
      int v = r.range_int(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      saw_min |= v == c.min;
      saw_last |= v == c.max - 1;
    }
    EXPECT_TRUE(saw_min);
    EXPECT_TRUE(saw_last);
  }
  // Spanning all of int must not overflow.
  r.range_int(INT_MIN, INT_MAX);
}

TEST(Random, RangeIntIsEvenAcrossTheRange) {
  Random r(3);
  std::array<int, 10> counts{};
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(r.range_int(0, 10))];
  for (int count : counts) {
    // 10000 draws are expected for each value, and the bounds are 9500 and 10500. The usual
    // deviation is about 95, so an even generator stays well inside.
    EXPECT_GT(count, draws / 10 * 95 / 100);
    EXPECT_LT(count, draws / 10 * 105 / 100);
  }
}

TEST(Random, RangeFloatStaysInItsClosedRange) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {
      {0.25f, 1.f}, {-1.f, 1.f}, {-FLT_MAX, FLT_MAX}, {1e-30f, 2e-30f}, {100.f, std::nextafter(100.f, 200.f)}};
  Random r(5);
  for (const Case c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    double sum = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
      float v = r.range_float(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      sum += v;
    }
    double middle = (static_cast<double>(c.min) + c.max) / 2;
    // Computed in double because FLT_MAX minus -FLT_MAX does not fit in a float.
    double width = static_cast<double>(c.max) - c.min;
    EXPECT_NEAR(sum / draws, middle, width * 0.02);
  }
}

// Each end comes up once in 2^24 + 1 draws, too rarely to wait for; these
// seeds were found by searching for a first draw that lands exactly on one.
TEST(Random, RangeFloatReachesBothEndsExactly) {
  EXPECT_EQ(Random(15115159).range_float(0.25f, 1.f), 0.25f);
  EXPECT_EQ(Random(8280086).range_float(0.25f, 1.f), 1.f);
}

TEST(Random, DegenerateRangesGiveTheirMinimum) {
  Random r(1);
  EXPECT_EQ(r.range_int(5, 5), 5);
  // Reversed bounds count as an empty range and give the first argument, as does a NAN maximum,
  // which compares neither above nor below the minimum.
  EXPECT_EQ(r.range_int(5, -3), 5);
  EXPECT_EQ(r.range_float(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(r.range_float(3.f, 1.f), 3.f);
  EXPECT_EQ(r.range_float(1.f, NAN), 1.f);
}

TEST(Random, OsBytesFillTheWholeBuffer) {
  std::vector<std::uint8_t> big(1 << 20, 0);
  os_random_bytes(big);
  auto all_zero = [](auto first, auto last) { return std::all_of(first, last, [](std::uint8_t b) { return b == 0; }); };
  // Looking at both ends of a 1 MiB buffer catches a fill that stops early, since one request to
  // the system may return less than was asked.
  EXPECT_FALSE(all_zero(big.begin(), big.begin() + 64));
  EXPECT_FALSE(all_zero(big.end() - 64, big.end()));

  std::array<std::uint8_t, 64> a{}, b{};
  os_random_bytes(a);
  os_random_bytes(b);
  EXPECT_FALSE(all_zero(a.begin(), a.end()));
  EXPECT_NE(a, b);
  std::array<std::uint32_t, 4> words{};
  for (std::uint32_t& w : words) w = os_random_u32();
  // The count includes words[0] itself, so 4 would mean that all the words are equal.
  EXPECT_NE(std::count(words.begin(), words.end(), words[0]), 4);
}

}  // namespace
}  // namespace engine
