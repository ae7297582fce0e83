// Medians and nearest-rank percentiles of the bench's samples.
#include "bench/report/stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace bench {
namespace {

TEST(Stats, MedianOfOddEvenAndEmptySamples) {
  EXPECT_EQ(median({}), std::nullopt);
  EXPECT_EQ(median({7}), 7);
  EXPECT_EQ(median({3, 1, 2}), 2);
  EXPECT_EQ(median({4, 1, 3, 2}), 2.5);
}

TEST(Stats, PercentilesTakeTheNearestRank) {
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
  struct Case {
    double p, expected;
  };
  for (const Case c : {Case{95, 95}, Case{99, 99}, Case{50, 50}, Case{100, 100}, Case{0, 1}, Case{0.5, 1}}) {
    EXPECT_EQ(percentile(hundred, c.p), c.expected) << "p" << c.p;
  }
  // Twenty frames: the 95th percentile is the 19th, so one slow frame in
  // twenty does not show in it, and two do.
  std::vector<double> frames(20, 5.0);
  frames[3] = 40;
  EXPECT_EQ(percentile(frames, 95), 5);
  frames[9] = 30;
  EXPECT_EQ(percentile(frames, 95), 30);
  EXPECT_EQ(maximum(frames), 40);
  EXPECT_EQ(percentile({}, 95), std::nullopt);
  EXPECT_EQ(maximum({}), std::nullopt);
}

}  // namespace
}  // namespace bench
