#include <SDL.h>

#include <iostream>

#include "app/first_frame.h"
#include "app/game_setup.h"
#include "app/run_modes.h"
#include "app/screenshots.h"
#include "app/timed_run.h"
#include "engine/media/audio_system.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/sdl_link_opener.h"
#include "engine/sdl/sdl_window.h"

namespace engine {

namespace {

constexpr double kPacedFrameSeconds = 1.0 / 60;

class Clock {
 public:
  Clock() : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())), last_(SDL_GetPerformanceCounter()) {}
  // Seconds since the last call (or reset).
  double lap() {
    Uint64 now = SDL_GetPerformanceCounter();
    double s = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    return s;
  }
  void reset() { last_ = SDL_GetPerformanceCounter(); }
  double now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }

 private:
  double frequency_;
  Uint64 last_;
};

}  // namespace

int run_window(const Options& options) {
  WindowOptions wo;
  wo.width = static_cast<int>(options.size->x);
  wo.height = static_cast<int>(options.size->y);
  wo.vsync = !options.unpaced;
  std::unique_ptr<SdlWindow> window = SdlWindow::create(wo);
  if (!window) return kNoWindow;
  const double window_ms = monotonic_ms();

  GameSetup setup = start_game(options, window->output_size(), std::make_unique<MixerAudio>(),
                               std::make_unique<SdlLinkOpener>(log()));
  if (!setup.engine) {
    std::cerr << "lemon-drop-garden: " << setup.error << "\n";
    return kExitBadFlags;
  }
  Engine& engine = *setup.engine;
  window->renderer().warm_up();
  prepare_sprites(engine.world(), engine.scenes(), window->renderer().sprites());

  bool quit = false, background = false;
  engine.set_event_source([&](Input& in) { window->poll_events(in, quit, background); });
  CapturingRenderer renderer(&window->renderer());
  TimedRun timed(options, engine);
  if (timed.active()) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window->renderer().sdl_renderer(), &info);
    timed.milestone_at(window_ms, "window",
                       std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + " " +
                           (info.name ? info.name : "?"));
  }
  engine.set_renderer(timed.renderer(&renderer));

  const std::optional<long long> last = options.frames ? std::optional<long long>(*options.frames) : std::nullopt;
  ScreenshotPlan plan(options.screenshot, options.screenshot_every, last);
  FramePacer pacer(kPacedFrameSeconds);
  bool paused = false, saved_all = true;
  long long frame = 0;
  Clock clock;
  while (!quit && !engine.quit_requested() && !(last && frame >= *last)) {
    if (paused) {
      // In the background: sleep until the system has something to say,
      // and let none of that time count as game time.
      SDL_WaitEvent(nullptr);
      clock.reset();
    }
    // The scripted play's input for this frame; when it has no more, the run is over.
    timed.before_frame();
    if (timed.play_over()) break;
    const double real = clock.lap();
    const double dt = options.unpaced ? engine.frame_seconds() : real;
    ++frame;
    const bool shot = plan.wanted(frame);
    renderer.arm(shot);
    engine.step(static_cast<float>(dt));
    timed.after_frame();
    if (shot) saved_all = renderer.save(plan.files_for(frame)) && saved_all;
    if (background != paused) {
      paused = background;
      engine.audio().pause_all(paused);
      log().info(paused ? "window: in the background, paused" : "window: back, playing");
    }
    if (paused) pacer.restart();
    else if (!options.unpaced) SDL_Delay(static_cast<Uint32>(pacer.wait_after(clock.now()) * 1000));
  }
  if (plan.enabled() && !(last && frame >= *last)) {
    // Closed before the frame count (or none was given): the picture of
    // the state it closed in.
    renderer.capture(engine.draw_list());
    saved_all = renderer.save({plan.path()}) && saved_all;
  }
  engine.set_renderer(nullptr);
  return timed.finish(saved_all ? 0 : 1);
}

}  // namespace engine
