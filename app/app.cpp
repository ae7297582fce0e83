/*
 * Resolves the parsed options against the machine probe, then hands the run to the browser,
 * control, headless or window runner and returns the code that runner gives.
 */
#include <iostream>

#include "app/run_modes.h"
#include "engine/platform/log.h"

namespace app {

int run_app(const Options& parsed, const MachineProbe& probe) {
  Options options = resolve_options(parsed, probe);
#ifdef __EMSCRIPTEN__
  // A page always has its canvas; the control mode is the page's ldgControl.
  return run_browser(options);
#endif
  switch (options.mode) {
    case RunMode::Control:
      return run_control_mode(options, std::cin, std::cout);
    case RunMode::Headless:
      return run_headless(options);
    default:
      break;
  }
  int code = run_window(options);
  if (code != kNoWindow) return code;
  if (parsed.mode == RunMode::Window) {
    std::cerr << "lemon-drop-garden: --window: no window could be opened (see the warnings above)\n";
    return 1;
  }
  engine::log().warning("no window could be opened: running headless instead");
  // Starts again from `parsed`, so that resolve_options works the headless run out afresh and not
  // from values already settled for a window.
  Options headless = parsed;
  headless.mode = RunMode::Headless;
  return run_headless(resolve_options(headless, probe));
}

}  // namespace app
