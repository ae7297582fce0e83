#include "engine/sdl/frame_pacer.h"

namespace engine {

namespace {
// A wait shorter than this is skipped and the schedule moves to now: a
// display a hair faster than the cap then never has the waits pile up
// into a missed refresh.
constexpr double kSlackSeconds = 0.001;
}  // namespace

double FramePacer::wait_after(double now) {
  target_ = target_ < 0 ? now : target_ + period_;
  if (target_ - now < kSlackSeconds) {
    target_ = now;
    return 0;
  }
  return target_ - now;
}

}  // namespace engine
