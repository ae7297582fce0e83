#include <iostream>

#include "app/control.h"
#include "app/demo_scene.h"
#include "app/game_setup.h"
#include "app/run_modes.h"
#include "app/screenshots.h"

namespace engine {

int run_headless(const Options& options) {
  GameSetup setup = start_game(options, *options.size);
  if (!setup.engine) {
    std::cerr << "lemon-drop-garden: " << setup.error << "\n";
    return kExitBadFlags;
  }
  Engine& engine = *setup.engine;
  const long long frames = options.frames.value_or(kHeadlessDefaultFrames);
  ScreenshotPlan plan(options.screenshot, options.screenshot_every, frames);
  CapturingRenderer capture;
  DemoAutopilot autopilot;
  bool saved_all = true;
  long long frame = 0;
  while (frame < frames && !engine.quit_requested()) {
    ++frame;
    if (options.demo) autopilot.before_frame(engine, frame - 1);
    const bool shot = plan.wanted(frame);
    // The draw list is built only for frames that are kept.
    engine.set_renderer(shot ? &capture : nullptr);
    capture.arm(shot);
    engine.step();
    engine.set_renderer(nullptr);
    if (shot) saved_all = capture.save(plan.files_for(frame)) && saved_all;
  }
  if (frame < frames && plan.enabled()) {
    // The game ended early: the last picture is of where it stopped.
    capture.capture(engine.draw_list());
    saved_all = capture.save({plan.path()}) && saved_all;
  }
  return saved_all ? 0 : 1;
}

int run_control_mode(const Options& options, std::istream& in, std::ostream& out) {
  GameSetup setup = start_game(options, *options.size);
  if (!setup.engine) {
    std::cerr << "lemon-drop-garden: " << setup.error << "\n";
    return kExitBadFlags;
  }
  return run_control(*setup.engine, in, out);
}

}  // namespace engine
