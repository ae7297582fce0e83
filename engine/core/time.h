#pragma once
// The clock that game code reads. It never reads the wall clock itself: the
// frame loop feeds it, so headless runs are exact and repeatable.
namespace engine {

struct Time {
  float delta = 0;  // this frame's length in game seconds (scaled)
  float unscaled_delta = 0;
  double time = 0;            // game seconds since start (scaled)
  double unscaled_time = 0;   // real seconds since start, ignoring the scale
  float fixed_delta = 0.02f;  // fixed step length
  double fixed_time = 0;
  float scale = 1;      // 0 pauses game time
  long long frame = 0;  // frames completed
  bool in_fixed_step = false;
  // During a fixed step, game code that reads delta gets the fixed step.
  float frame_delta() const { return in_fixed_step ? fixed_delta : delta; }
};

}  // namespace engine
