#pragma once
// The window's frame loop: the real clock (or the fixed frame length when
// unpaced), the frame cap, and a pause while the window is in the
// background. What a run adds to a frame (scripted input, screenshots,
// timing) comes in through the hooks. It runs one frame per call, so a host
// that owns the loop itself (a web page) calls frame() from its own callback.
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
  // Around the engine's step, given the frame's number (from 1). after_step
  // comes once the frame's own saving is done, so what the frame changed is
  // on disk by then.
  std::function<void(long long frame)> before_step;
  std::function<void(long long frame)> after_step;
};

enum class Pacing {
  // The real clock; the loop sleeps out what is left of each frame's cap.
  Capped,
  // The fixed frame length, frames as fast as they go.
  Unpaced,
  // The host calls frame() at its own pace (a web page: the browser's
  // display refresh). The real clock, but no step longer than
  // kLongestStepSeconds; frame() never sleeps or waits, and the run never
  // ends: a quit saves everything and the frames go on (a page has nowhere
  // to quit to).
  ByHost,
};

class WindowLoop {
 public:
  static constexpr double kFrameCapSeconds = 1.0 / 60;
  // A page back from the background (no frames ran meanwhile) resumes where
  // it was rather than jumping the game ahead by the time away.
  static constexpr double kLongestStepSeconds = 0.1;

  // Stops after `last_frame` frames when given (not ByHost).
  WindowLoop(SdlWindow& window, Engine& engine, WindowLoopHooks hooks, std::optional<long long> last_frame,
             Pacing pacing);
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
#ifdef __EMSCRIPTEN__
  // Gives the loop to the browser, which calls frame() once per display
  // refresh. Does not return: the caller's stack is unwound without its
  // destructors, so the loop and what it uses must outlive this call.
  void hand_to_browser();
#endif

  long long frames() const { return frame_; }
  bool reached_last_frame() const { return last_ && frame_ >= *last_; }

 private:
  double lap();
  double now() const;
  bool quitting() const;
  void follow_background();

  Engine& engine_;
  WindowLoopHooks hooks_;
  std::optional<long long> last_;
  Pacing pacing_;
  FramePacer pacer_{kFrameCapSeconds};
  bool quit_ = false, background_ = false, paused_ = false, quit_saved_ = false;
  long long frame_ = 0;
  double frequency_;
  std::uint64_t last_count_;
};

}  // namespace engine
