#include "engine/media/output_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(OutputLimiter, QuietSamplesPassAndLoudOnesBendBelowFullScale) {
  struct Case {
    float in, low, high;
  } cases[] = {
      {0.0f, 0.0f, 0.0f},
      {0.3f, 0.3f, 0.3f},
      {-0.5f, -0.5f, -0.5f},
      {0.6f, 0.58f, 0.6f},  // just past the knee: barely touched
      {1.0f, 0.85f, kLimiterCeiling},
      {-1.0f, -kLimiterCeiling, -0.85f},
      {4.0f, 0.93f, kLimiterCeiling},  // far over: held under the ceiling
  };
  for (const auto& c : cases) {
    const float out = limit_sample(c.in);
    EXPECT_GE(out, c.low) << c.in;
    EXPECT_LE(out, c.high) << c.in;
  }
  // Smooth and in order: louder in is never quieter out, and no step at the knee.
  float previous = 0;
  for (float x = 0; x <= 2.0f; x += 0.001f) {
    const float y = limit_sample(x);
    EXPECT_GE(y, previous) << x;
    EXPECT_LT(y - previous, 0.0011f) << x;
    previous = y;
  }
}

TEST(OutputLimiter, SixteenBitOutputNeverReachesFullScale) {
  std::vector<std::int16_t> samples = {0, 1000, -1000, 16384, 30000, 32767, -32768, -20000};
  const std::vector<std::int16_t> before = samples;
  limit_samples(samples.data(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_LT(std::abs(samples[i]), 31000) << before[i];
    if (std::abs(before[i]) <= 16384) {
      EXPECT_EQ(samples[i], before[i]) << "under the knee";
    }
    EXPECT_EQ(samples[i] < 0, before[i] < 0) << before[i];
  }
}

}  // namespace
}  // namespace engine
