#include "engine/sdl/window_loop.h"

#include <SDL.h>

#include "engine/engine.h"
#include "engine/media/audio_system.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/sdl/sdl_window.h"

namespace engine {

WindowLoop::WindowLoop(SdlWindow& window, Engine& engine, WindowLoopHooks hooks, std::optional<long long> last_frame,
                       bool unpaced)
    : engine_(engine),
      hooks_(std::move(hooks)),
      last_(last_frame),
      unpaced_(unpaced),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())),
      last_count_(SDL_GetPerformanceCounter()) {
  engine_.set_event_source([this, &window](Input& in) { window.poll_events(in, quit_, background_); });
}

WindowLoop::~WindowLoop() { engine_.set_event_source(nullptr); }

double WindowLoop::lap() {
  const std::uint64_t count = SDL_GetPerformanceCounter();
  const double seconds = static_cast<double>(count - last_count_) / frequency_;
  last_count_ = count;
  return seconds;
}

double WindowLoop::now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }

bool WindowLoop::frame() {
  if (quit_ || engine_.quit_requested() || reached_last_frame()) return false;
  if (paused_) {
    // In the background: sleep until the system has something to say,
    // and let none of that time count as game time.
    SDL_WaitEvent(nullptr);
    last_count_ = SDL_GetPerformanceCounter();
  }
  if (hooks_.before_frame && !hooks_.before_frame()) return false;
  const double real = lap();
  const double dt = unpaced_ ? engine_.frame_seconds() : real;
  ++frame_;
  if (hooks_.before_step) hooks_.before_step(frame_);
  engine_.step(static_cast<float>(dt));
  if (hooks_.after_step) hooks_.after_step(frame_);
  if (background_ != paused_) {
    paused_ = background_;
    engine_.audio().pause_all(paused_);
    // The system may end an app in the background without a word: what the
    // game changed must be on disk before it goes there.
    if (paused_) engine_.prefs().flush();
    log().info(paused_ ? "window: in the background, paused" : "window: back, playing");
  }
  if (paused_) {
    pacer_.restart();
  } else if (!unpaced_) {
    SDL_Delay(static_cast<Uint32>(pacer_.wait_after(now()) * 1000));
  }
  return true;
}

}  // namespace engine
