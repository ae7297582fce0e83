#pragma once
// The three ways to run. Each takes resolved options and returns the exit code.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Returned by run_window when no window could be opened.
constexpr int kNoWindow = -1;

// Simulated clock, frames of the engine's fixed length, screenshots of the
// frames the plan names.
int run_headless(const Options& options);
// Commands on `in`, answers on `out` (stdin and stdout in the app).
int run_control_mode(const Options& options, std::istream& in, std::ostream& out);
// A window, the mixer, the real clock; pauses while in the background.
int run_window(const Options& options);

// The window in a web page: the browser paces the frames (browser build only).
int run_browser(const Options& options);

// The whole app: resolves the options on this machine and runs the mode,
// falling back to headless when a window was only the default and none opens.
int run_app(const Options& parsed, const MachineProbe& probe);

}  // namespace app
