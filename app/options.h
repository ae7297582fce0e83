#pragma once
// The command line: what the player or a script asked for. Parsing is pure
// (no SDL, no environment) so every flag can be tested; the defaults that
// depend on the machine are filled in by resolve_options().
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/autoplay/scripted_play.h"

namespace app {

using game::autoplay::PlayPlan;

enum class RunMode { Auto, Window, Headless, Control };

struct Options {
  RunMode mode = RunMode::Auto;
  std::optional<int> scene;   // build index to start at
  std::optional<int> frames;  // run this many frames, then quit
  std::string screenshot;     // PNG of the last frame
  int screenshot_every = 0;   // also every K frames (0: never)
  std::optional<std::uint64_t> seed;
  std::optional<std::string> data;  // preferences folder
  std::optional<std::string> catalogue;
  bool demo = false;
  std::optional<engine::Vec2> size;  // screen size in pixels
  bool help = false;
  // Timing runs (the benchmarks): milestone lines on stderr, a frame log,
  // a scripted play, and frames as fast as they can be drawn, each one the
  // engine's fixed length of game time.
  bool timing = false;
  std::string frame_log;
  std::string draw_log;  // what a settled frame of each phase drew (app/draw_log.h)
  std::optional<PlayPlan> play;
  bool unpaced = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

// args without the program name.
ParseResult parse_options(const std::vector<std::string_view>& args);
ParseResult parse_options(int argc, char** argv);

// The text of --help.
std::string usage_text();

constexpr int kExitBadFlags = 2;
constexpr int kHeadlessDefaultFrames = 600;
constexpr int kDemoScreenshotEvery = 100;
constexpr int kDemoDwellFrames = 60;  // frames the headless demo holds each screen
inline constexpr const char* kDemoScreenshot = "lemon-drop-garden-demo.png";

// What the machine offers, asked only when a default needs it.
struct MachineProbe {
  std::function<bool()> has_display;               // a window could be shown
  std::function<std::string()> default_data;       // the per-user preferences folder
  std::function<std::string()> default_catalogue;  // "" when none was found
  std::function<std::string()> temp_folder;        // where the demo's pictures go
};

// The options with every default filled in: a mode other than Auto, the
// screen size, the frame count of headless runs, the demo's screenshots.
Options resolve_options(Options options, const MachineProbe& probe);

// PATH with "-NNNNN" (the frame number) before its ".png"; appended when it has none.
std::string numbered_screenshot_path(const std::string& path, long long frame);

// The first of `candidates` that names a file; "" when none does.
std::string first_existing_file(const std::vector<std::string>& candidates);
// Where a cooked catalogue may lie: beside the executable, one folder up
// (the build tree's content folder), and under the working folder.
std::vector<std::string> catalogue_candidates(const std::string& executable_dir, const std::string& working_dir);

}  // namespace app
