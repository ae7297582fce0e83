#include "engine/sdl/window_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/media/audio_system.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/sdl/sdl_window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

WindowLoop::WindowLoop(SdlWindow& window, Engine& engine, WindowLoopHooks hooks, std::optional<long long> last_frame,
                       Pacing pacing)
    : engine_(engine),
      hooks_(std::move(hooks)),
      last_(pacing == Pacing::ByHost ? std::nullopt : last_frame),
      pacing_(pacing),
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

bool WindowLoop::quitting() const { return quit_ || engine_.quit_requested(); }

void WindowLoop::follow_background() {
  if (background_ == paused_) return;
  paused_ = background_;
  engine_.audio().pause_all(paused_);
  // The system may end an app in the background without a word: what the
  // game changed must be on disk before it goes there.
  if (paused_) engine_.prefs().flush();
  log().info(paused_ ? "window: in the background, paused" : "window: back, playing");
}

bool WindowLoop::frame() {
  const bool by_host = pacing_ == Pacing::ByHost;
  if (!by_host && (quitting() || reached_last_frame())) return false;
  if (paused_ && !by_host) {
    // In the background: sleep until the system has something to say,
    // and let none of that time count as game time.
    SDL_WaitEvent(nullptr);
    last_count_ = SDL_GetPerformanceCounter();
  }
  if (hooks_.before_frame && !hooks_.before_frame()) return false;
  double dt = lap();
  if (pacing_ == Pacing::Unpaced) dt = engine_.frame_seconds();
  if (by_host) dt = std::clamp(dt, 0.0, kLongestStepSeconds);
  ++frame_;
  if (hooks_.before_step) hooks_.before_step(frame_);
  engine_.step(static_cast<float>(dt));
  follow_background();
  if (by_host && quitting() && !quit_saved_) {
    quit_saved_ = true;
    engine_.prefs().flush();
    log().info("window: the game asked to quit; saved, and the page stays open");
  }
  if (hooks_.after_step) hooks_.after_step(frame_);
  if (paused_) {
    pacer_.restart();
  } else if (pacing_ == Pacing::Capped) {
    SDL_Delay(static_cast<Uint32>(pacer_.wait_after(now()) * 1000));
  }
  return true;
}

#ifdef __EMSCRIPTEN__
void WindowLoop::hand_to_browser() {
  // 0: at the browser's own pace; 1: unwinds here, as if the loop ran on.
  emscripten_set_main_loop_arg([](void* loop) { static_cast<WindowLoop*>(loop)->frame(); }, this, 0, 1);
}
#endif

}  // namespace engine
