// In-place reordering: a byte-driven pass over long lists, then a pass that
// leaves the first element where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <numeric>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/random.h"
#include "game/state/utilities.h"

namespace game {
namespace {

std::vector<int> iota_list(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

bool is_permutation_of_iota(const std::vector<int>& v) {
  std::vector<int> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  return sorted == iota_list(static_cast<int>(v.size()));
}

// Hands out scripted bytes and records every request.
struct ScriptedBytes {
  std::vector<std::uint8_t> script;
  std::size_t next = 0;
  std::vector<std::size_t> request_sizes = {};
  void operator()(std::span<std::uint8_t> out) {
    request_sizes.push_back(out.size());
    for (std::uint8_t& b : out) b = next < script.size() ? script[next++] : 0;
  }
};

// Bytes from a seeded generator, counted.
struct SeededBytes {
  engine::Random rng;
  int requests = 0;
  explicit SeededBytes(std::uint64_t seed) : rng(seed) {}
  void operator()(std::span<std::uint8_t> out) {
    ++requests;
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(rng.next_u32());
  }
};

// The second pass moves positions the same way whatever the elements are,
// so the first pass alone is the full result with the second pass undone.
// `second_pass_only[i]` is where the element that ends at i came from when
// the first pass changed nothing.
std::vector<int> undo_second_pass(const std::vector<int>& full, const std::vector<int>& second_pass_only) {
  std::vector<int> first_pass(full.size());
  for (std::size_t i = 0; i < full.size(); ++i) first_pass[static_cast<std::size_t>(second_pass_only[i])] = full[i];
  return first_pass;
}

// Bytes that make every step of the first pass exchange a position with
// itself (k = n - 1), for a list of `count` elements.
std::vector<std::uint8_t> identity_first_pass_bytes(int count) {
  std::vector<std::uint8_t> bytes;
  for (int n = std::min(count - 50, 255); n > 1; --n) bytes.push_back(static_cast<std::uint8_t>(n - 1));
  return bytes;
}

TEST(Shuffle, ShortListsAreLeftAsTheyAre) {
  for (int count : {0, 1, 2}) {
    for (std::uint64_t seed : {1u, 2u, 3u, 77u}) {
      std::vector<int> list = iota_list(count);
      ScriptedBytes bytes;
      engine::Random rng(seed);
      Utilities::shuffle(list, bytes, rng);
      EXPECT_EQ(list, iota_list(count)) << count << " elements, seed " << seed;
      EXPECT_TRUE(bytes.request_sizes.empty());
    }
  }
}

TEST(Shuffle, UnderFiftyTwoTheFirstStaysAndNoByteIsDrawn) {
  for (int count : {3, 4, 7, 10, 51}) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      std::vector<int> list = iota_list(count);
      ScriptedBytes bytes;
      engine::Random rng(seed);
      Utilities::shuffle(list, bytes, rng);
      EXPECT_EQ(list[0], 0) << count << " elements, seed " << seed;
      EXPECT_TRUE(is_permutation_of_iota(list));
      EXPECT_TRUE(bytes.request_sizes.empty());
    }
  }
}

TEST(Shuffle, TheOthersReachEveryPositionButTheFirst) {
  // Over many seeds, each element but the first turns up at every position
  // from 1 to count-1: the draws span the whole range 1..count-1.
  constexpr int count = 4;
  std::set<std::pair<int, int>> seen;  // (element, position)
  std::set<std::vector<int>> orders;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    std::vector<int> list = iota_list(count);
    engine::Random rng(seed);
    Utilities::shuffle(list, ScriptedBytes{}, rng);
    ASSERT_EQ(list[0], 0);
    orders.insert(list);
    for (int pos = 1; pos < count; ++pos) seen.insert({list[static_cast<std::size_t>(pos)], pos});
  }
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(orders.size(), 6u);  // every order of the three
}

TEST(Shuffle, FiftyTwoElementsTakeExactlyOneByteStep) {
  // n = 2: the bound is 2 * (255 / 2) = 254, so 254 and 255 are refused;
  // k = b mod 2 picks whether positions 0 and 1 trade places.
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::size_t drawn;
    bool exchanged;
  };
  const std::vector<Case> cases = {
      {{0}, 1, true},      {{1}, 1, false},      {{253}, 1, false},
      {{254, 4}, 2, true}, {{255, 3}, 2, false}, {{255, 254, 255, 2}, 4, true},
  };
  constexpr std::uint64_t seed = 9;
  std::vector<int> second_pass_only = iota_list(52);
  {
    ScriptedBytes bytes{identity_first_pass_bytes(52)};
    engine::Random rng(seed);
    Utilities::shuffle(second_pass_only, bytes, rng);
  }
  for (const Case& c : cases) {
    std::vector<int> list = iota_list(52);
    ScriptedBytes bytes{c.bytes};
    engine::Random rng(seed);
    Utilities::shuffle(list, bytes, rng);
    EXPECT_EQ(bytes.request_sizes, std::vector<std::size_t>(c.drawn, 1)) << "first byte " << int(c.bytes[0]);
    std::vector<int> first_pass = iota_list(52);
    if (c.exchanged) std::swap(first_pass[0], first_pass[1]);
    EXPECT_EQ(undo_second_pass(list, second_pass_only), first_pass) << "first byte " << int(c.bytes[0]);
    // Position 0 is only ever changed by the byte step.
    EXPECT_EQ(list[0], c.exchanged ? 1 : 0);
  }
}

TEST(Shuffle, ByteStepsOfALongerListFollowTheirBounds) {
  // 54 elements: n = 4 (bound 252), then 3 (bound 255), then 2 (bound 254).
  ScriptedBytes bytes{{253, 6, 255, 4, 254, 9}};
  std::vector<int> list = iota_list(54);
  engine::Random rng(5);
  Utilities::shuffle(list, bytes, rng);
  EXPECT_EQ(bytes.request_sizes.size(), 6u);

  std::vector<int> second_pass_only = iota_list(54);
  ScriptedBytes identity{identity_first_pass_bytes(54)};
  engine::Random same(5);
  Utilities::shuffle(second_pass_only, identity, same);

  // 6 mod 4 = 2 trades with 3; 4 mod 3 = 1 trades with 2; 9 mod 2 = 1 stays.
  std::vector<int> first_pass = iota_list(54);
  first_pass[1] = 3;
  first_pass[2] = 1;
  first_pass[3] = 2;
  EXPECT_EQ(undo_second_pass(list, second_pass_only), first_pass);
}

TEST(Shuffle, TheBytePassOnlyTouchesTheFrontOfTheList) {
  // Positions 0..count-51 at most; above 305 elements the pass is capped at
  // n = 255 so it still ends.
  for (int count : {52, 60, 100, 305, 306, 400}) {
    const int touched = std::min(count - 50, 255);
    for (std::uint64_t seed : {3u, 11u}) {
      std::vector<int> list = iota_list(count);
      SeededBytes bytes(seed * 31);
      engine::Random rng(seed);
      Utilities::shuffle(list, bytes, rng);
      ASSERT_TRUE(is_permutation_of_iota(list));
      EXPECT_GE(bytes.requests, touched - 1);

      std::vector<int> second_pass_only = iota_list(count);
      ScriptedBytes identity{identity_first_pass_bytes(count)};
      engine::Random same(seed);
      Utilities::shuffle(second_pass_only, identity, same);
      const std::vector<int> first_pass = undo_second_pass(list, second_pass_only);
      ASSERT_TRUE(is_permutation_of_iota(first_pass));
      for (int pos = touched; pos < count; ++pos)
        ASSERT_EQ(first_pass[static_cast<std::size_t>(pos)], pos) << count << " elements, position " << pos;
      if (touched > 8) {  // long enough that leaving the front as it was would be a fault
        EXPECT_NE(std::vector<int>(first_pass.begin(), first_pass.begin() + touched), iota_list(touched))
            << count << " elements";
      }
    }
  }
}

TEST(Shuffle, SameSeedSameOrder) {
  std::vector<int> a = iota_list(10), b = iota_list(10), c = iota_list(10);
  engine::random().seed(123);
  Utilities::shuffle(a);
  engine::random().seed(123);
  Utilities::shuffle(b);
  engine::random().seed(124);
  Utilities::shuffle(c);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, iota_list(10));
  EXPECT_NE(a, c);
}

TEST(Shuffle, DefaultSourcesOnALongListOnlyPermute) {
  // Operating-system bytes cannot be seeded; the result is still a reordering.
  std::vector<int> list = iota_list(80);
  Utilities::shuffle(list);
  EXPECT_TRUE(is_permutation_of_iota(list));
}

TEST(Shuffle, WorksOnOtherElementsAndListsByMovingThem) {
  engine::random().seed(8);
  std::vector<engine::Vec2> positions = {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}};
  Utilities::shuffle(positions);
  EXPECT_EQ(positions[0], (engine::Vec2{0, 0}));
  std::vector<float> xs;
  for (const engine::Vec2& p : positions) xs.push_back(p.x);
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{0, 100, 200, 300, 400}));

  // Move-only elements: nothing is copied, every object survives.
  std::vector<std::unique_ptr<int>> owned;
  for (int i = 0; i < 6; ++i) owned.push_back(std::make_unique<int>(i));
  std::set<int*> before;
  for (auto& p : owned) before.insert(p.get());
  Utilities::shuffle(owned);
  std::set<int*> after;
  for (auto& p : owned) {
    ASSERT_NE(p, nullptr);
    after.insert(p.get());
  }
  EXPECT_EQ(before, after);
  EXPECT_EQ(*owned[0], 0);

  std::deque<std::string> names = {"a", "b", "c", "d"};
  Utilities::shuffle(names);
  EXPECT_EQ(names[0], "a");
  std::vector<std::string> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace game
