#include <iostream>
#include <thread>

#include "app/first_frame.h"
#include "app/game_setup.h"
#include "app/run_modes.h"
#include "app/screenshots.h"
#include "app/timed_run.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/sdl_link_opener.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sdl/window_loop.h"

namespace app {

int run_window(const Options& options) {
  engine::WindowOptions wo;
  wo.width = static_cast<int>(options.size->x);
  wo.height = static_cast<int>(options.size->y);
  wo.vsync = !options.unpaced;
  // Opened before the reading starts: SDL's subsystems are started on this thread only.
  auto audio = std::make_unique<engine::MixerAudio>();
  // The catalogue, the first scene and the pictures it shows first are read
  // on a thread while the window and its renderer open; neither needs the other.
  GameSetup setup;
  engine::DecodedSprites early;
  std::thread reading([&] {
    setup = start_game(options, {options.size->x, options.size->y}, std::move(audio),
                       std::make_unique<engine::SdlLinkOpener>(engine::log()));
    if (setup.engine) decode_first_screen(setup.engine->world(), early, wo.width, wo.height);
  });
  std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::create(wo);
  const double window_ms = monotonic_ms();
  reading.join();
  if (!window) return kNoWindow;
  if (!setup.engine) {
    std::cerr << "lemon-drop-garden: " << setup.error << "\n";
    return kExitBadFlags;
  }
  engine::Engine& engine = *setup.engine;
  engine.input().screen_size = window->output_size();
  prepare_window_drawing(window->renderer());
  // Hidden panels' labels are shaped ahead on a thread of their own, so a panel
  // opens without shaping. Not with the software rasteriser, whose frames
  // already keep the cores busy drawing.
  if (!window->renderer().software()) {
    window->renderer().labels().shape_ahead_on_thread(window->renderer().text().fonts().root());
    engine.set_hidden_labels(true);
  }
  prepare_sprites(engine.world(), engine.scenes(), window->renderer().sprites(), &early);
  early.clear();  // read for another size: let it go

  CapturingRenderer renderer(&window->renderer());
  TimedRun timed(options, engine);
  if (timed.active()) timed.milestone_at(window_ms, "window", window->driver_description());
  engine.set_renderer(timed.renderer(&renderer, [&window] { return window->renderer().output_size(); }));

  const std::optional<long long> last = options.frames ? std::optional<long long>(*options.frames) : std::nullopt;
  ScreenshotPlan plan(options.screenshot, options.screenshot_every, last);
  bool saved_all = true;
  engine::WindowLoopHooks hooks;
  // The scripted play's input for this frame; when it has no more, the run is over.
  hooks.before_frame = [&] {
    timed.before_frame();
    return !timed.play_over();
  };
  hooks.before_step = [&](long long frame) { renderer.arm(plan.wanted(frame)); };
  hooks.after_step = [&](long long frame) {
    timed.after_frame();
    if (plan.wanted(frame)) saved_all = renderer.save(plan.files_for(frame)) && saved_all;
  };
  engine::WindowLoop loop(*window, engine, std::move(hooks), last,
                          options.unpaced ? engine::Pacing::Unpaced : engine::Pacing::Capped);
  loop.run();
  if (plan.enabled() && !loop.reached_last_frame()) {
    // Closed before the frame count (or none was given): the picture of
    // the state it closed in.
    renderer.capture(engine.draw_list());
    saved_all = renderer.save({plan.path()}) && saved_all;
  }
  engine.set_renderer(nullptr);
  return timed.finish(saved_all ? 0 : 1);
}

}  // namespace app
