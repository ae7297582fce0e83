#pragma once
// Holds the window loop to the frame cap whatever a frame costs: a frame
// shorter than the cap waits for the rest of it, whether the display's vsync
// held it back or not (virtual displays claim vsync and do not wait; the
// software renderer has none). Waits aim at fixed points in time, so sleeps
// that end early or late even out; a late frame (or one within a
// millisecond of its mark) starts a new schedule instead of being caught up
// by frames without a pause.
namespace engine {

class FramePacer {
 public:
  explicit FramePacer(double period_seconds) : period_(period_seconds) {}

  // After each frame, given the clock now (seconds): how long to wait.
  double wait_after(double now);
  // After a pause (the app in the background): start a new schedule.
  void restart() { target_ = -1; }

 private:
  double period_;
  double target_ = -1;
};

}  // namespace engine
