#pragma once
// The window's frame loop: the real clock (or the fixed frame length when
// unpaced), the frame cap, and a pause while the window is in the
// background. What a run adds to a frame (scripted input, screenshots,
// timing) comes in through the hooks. It runs one frame per call, so a host
// that owns the loop itself can call frame() from its own callback.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/sdl/frame_pacer.h"

namespace engine {

class Engine;
class SdlWindow;

struct WindowLoopHooks {
  // Before a frame; false ends the run (a scripted play has no more input).
  std::function<bool()> before_frame;
  // Around the engine's step, given the frame's number (from 1).
  std::function<void(long long frame)> before_step;
  std::function<void(long long frame)> after_step;
};

class WindowLoop {
 public:
  static constexpr double kFrameCapSeconds = 1.0 / 60;

  // Stops after `last_frame` frames when given; `unpaced` steps the fixed
  // frame length as fast as frames go.
  WindowLoop(SdlWindow& window, Engine& engine, WindowLoopHooks hooks, std::optional<long long> last_frame,
             bool unpaced);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // One frame; false when the run is over: the window closed, the game asked
  // to quit, the last frame ran or a hook ended it.
  bool frame();
  void run() {
    while (frame()) {
    }
  }

  long long frames() const { return frame_; }
  bool reached_last_frame() const { return last_ && frame_ >= *last_; }

 private:
  double lap();
  double now() const;

  Engine& engine_;
  WindowLoopHooks hooks_;
  std::optional<long long> last_;
  bool unpaced_;
  FramePacer pacer_{kFrameCapSeconds};
  bool quit_ = false, background_ = false, paused_ = false;
  long long frame_ = 0;
  double frequency_;
  std::uint64_t last_count_;
};

}  // namespace engine
