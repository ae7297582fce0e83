#include "engine/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr double kCap = 1.0 / 60;

// Runs `frames` frames that each cost `work` seconds (a blocking present
// included), sleeping as the pacer says in whole milliseconds, as SDL_Delay
// does; returns the frames per second it came to.
double paced_rate(double work, int frames) {
  FramePacer pacer(kCap);
  double now = 0;
  for (int i = 0; i < frames; ++i) {
    now += work;
    now += std::floor(pacer.wait_after(now) * 1000) / 1000;
  }
  return frames / now;
}

TEST(FramePacer, HoldsTheCapWhateverAFrameCosts) {
  // Cheap frames (a virtual display's "vsync" that does not wait), the
  // software renderer's ~5 ms frames, and frames a hair under the cap.
  for (double work : {0.0002, 0.002, 0.005, 0.012}) EXPECT_NEAR(paced_rate(work, 600), 60.0, 1.0) << work;
}

TEST(FramePacer, AFrameThatTookItsWholeSlotOrMoreWaitsNothingAndIsNotCaughtUp) {
  FramePacer pacer(kCap);
  EXPECT_EQ(pacer.wait_after(1.0), 0.0);                     // the first frame
  EXPECT_NEAR(pacer.wait_after(1.005), kCap - 0.005, 1e-9);  // 5 ms of work
  const double slot_start = 1.0 + kCap;
  EXPECT_EQ(pacer.wait_after(slot_start + 0.040), 0.0);  // 40 ms late
  // A new schedule from the late frame: the next cheap frame waits a whole slot's rest,
  // not nothing to catch up.
  EXPECT_NEAR(pacer.wait_after(slot_start + 0.042), kCap - 0.002, 1e-9);
}

TEST(FramePacer, ADisplayThatHoldsEachFrameToItsRefreshIsNotSlowedFurther) {
  // Vsync a little faster than the cap: waits under a millisecond are skipped
  // so they never add up to a missed refresh.
  for (double refresh : {1.0 / 60.2, 1.0 / 60, 1.0 / 59.8}) {
    FramePacer pacer(kCap);
    double now = 0, waited = 0;
    for (int i = 0; i < 600; ++i) {
      now += refresh;
      const double wait = pacer.wait_after(now);
      waited += wait;
      now += wait;
    }
    EXPECT_LT(waited, 0.001) << refresh;
  }
}

TEST(FramePacer, RestartAfterAPauseStartsAFreshSchedule) {
  FramePacer pacer(kCap);
  pacer.wait_after(0.0);
  pacer.restart();
  EXPECT_EQ(pacer.wait_after(30.0), 0.0);  // back from the background
  EXPECT_NEAR(pacer.wait_after(30.003), kCap - 0.003, 1e-9);
}

}  // namespace
}  // namespace engine
