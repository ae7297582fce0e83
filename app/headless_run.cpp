#include <chrono>
#include <iostream>
#include <limits>
#include <thread>

#include "app/control.h"
#include "app/demo_scene.h"
#include "app/game_setup.h"
#include "app/run_modes.h"
#include "app/screenshots.h"
#include "app/timed_run.h"
#include "engine/scene/scene_list.h"

namespace app {

int run_headless(const Options& options) {
  GameSetup setup = start_game(options, *options.size);
  if (!setup.engine) {
    std::cerr << "lemon-drop-garden: " << setup.error << "\n";
    return kExitBadFlags;
  }
  engine::Engine& engine = *setup.engine;
  // A scripted play ends by itself unless a frame count says otherwise.
  const long long frames = options.frames ? *options.frames
                           : options.play ? std::numeric_limits<long long>::max()
                                          : kHeadlessDefaultFrames;
  ScreenshotPlan plan(options.screenshot, options.screenshot_every, frames);
  CapturingRenderer capture;
  DemoAutopilot autopilot;
  bool saved_all = true;
  long long frame = 0;
  TimedRun timed(options, engine);
  while (frame < frames && !engine.quit_requested()) {
    // The scripted play's input for this frame; when it has no more, the run is over.
    timed.before_frame();
    if (timed.play_over()) break;
    ++frame;
    if (options.demo) autopilot.before_frame(engine, frame - 1);
    const bool shot = plan.wanted(frame);
    // The draw list is built only for frames that are kept.
    engine.set_renderer(shot ? &capture : nullptr);
    capture.arm(shot);
    engine.step();
    timed.after_frame();
    engine.set_renderer(nullptr);
    // A scene load runs on its own thread in real time; simulated frames
    // would otherwise race through a play's waits before it finishes.
    if (options.play && engine.scenes().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (shot) saved_all = capture.save(plan.files_for(frame)) && saved_all;
  }
  if (frame < frames && plan.enabled()) {
    // The game ended early: the last picture is of where it stopped.
    capture.capture(engine.draw_list());
    saved_all = capture.save({plan.path()}) && saved_all;
  }
  return timed.finish(saved_all ? 0 : 1);
}

int run_control_mode(const Options& options, std::istream& in, std::ostream& out) {
  GameSetup setup = start_game(options, *options.size);
  if (!setup.engine) {
    std::cerr << "lemon-drop-garden: " << setup.error << "\n";
    return kExitBadFlags;
  }
  return run_control(*setup.engine, in, out);
}

}  // namespace app
