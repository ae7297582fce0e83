#include "tools/cooker/audio/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/cooker/audio/sound_render.h"

namespace cooker {
namespace {

PcmSound sine(double seconds, double amplitude, int rate = 48000) {
  PcmSound s;
  s.rate = rate;
  s.channels = 1;
  s.samples.resize(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.samples.size(); ++i)
    s.samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 997 * static_cast<double>(i) / rate));
  return s;
}

// A 997 Hz sine at full scale reads -3.01 LUFS in one channel (EBU Tech 3341).
TEST(Loudness, MeasuresTheReferenceSine) {
  EXPECT_NEAR(integrated_loudness(sine(3, 1.0)), -3.01, 0.05);
  EXPECT_NEAR(integrated_loudness(sine(3, 0.1)), -23.01, 0.05);
  EXPECT_NEAR(integrated_loudness(sine(3, 0.1, 44100)), -23.01, 0.05);
  // Shorter than a gating block: heard for 100 of its 400 ms, a quarter of the energy.
  EXPECT_NEAR(integrated_loudness(sine(0.1, 0.1)), -23.01 - 6.02, 0.1);
  EXPECT_TRUE(std::isinf(integrated_loudness(sine(1, 0.0))));
  EXPECT_TRUE(std::isinf(integrated_loudness(PcmSound{})));
}

TEST(Loudness, LevelsToTheTargetUnlessThePeakWouldPassTheCeiling) {
  struct Case {
    double amplitude, target, ceiling, loudness, peak;
  } cases[] = {
      {0.1, -18, -1, -18, -18 + 3.01},  // reaches the target
      {0.9, -30, -1, -30, -30 + 3.01},  // turned down as well as up
      {0.1, -2, -1, -1 - 3.01, -1},     // stopped by the ceiling
  };
  for (const auto& c : cases) {
    PcmSound s = sine(2, c.amplitude);
    LevelResult r = level_loudness(s, c.target, c.ceiling);
    EXPECT_NEAR(r.loudness, c.loudness, 0.05) << c.target;
    EXPECT_NEAR(integrated_loudness(s), c.loudness, 0.05) << "the samples themselves";
    EXPECT_NEAR(peak_db(s), c.peak, 0.05);
    EXPECT_NEAR(r.peak_db, c.peak, 0.05);
  }
  PcmSound silence = sine(1, 0);
  EXPECT_EQ(level_loudness(silence, -18, -1).gain_db, 0);
}

}  // namespace
}  // namespace cooker
