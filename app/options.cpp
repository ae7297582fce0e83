#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

template <class T>
bool parse_whole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

constexpr int kMaxScreenSide = 16384;

bool parse_size(std::string_view text, engine::Vec2& out) {
  auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!parse_whole(text.substr(0, x), w) || !parse_whole(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

const char* mode_flag(RunMode m) {
  switch (m) {
    case RunMode::Window:
      return "--window";
    case RunMode::Headless:
      return "--headless";
    case RunMode::Control:
      return "--control";
    default:
      return "";
  }
}

}  // namespace

std::string usage_text() {
  return "Usage: lemon-drop-garden [flags]\n"
         "\n"
         "  --window             play in a window (the default when there is a display)\n"
         "  --headless           run without a window on a simulated clock\n"
         "  --control            headless, driven by one command per line on stdin,\n"
         "                       one JSON answer per line on stdout (see README)\n"
         "  --demo               the self-running demo; headless it plays the first letter\n"
         "                       through (the demo squares when there is no cooked game)\n"
         "                       and writes screenshots (default: in the temp folder)\n"
         "  --scene N            start at scene N of the build list\n"
         "  --frames N           run N frames, then quit (headless default: 600)\n"
         "  --screenshot PATH    write the last frame as a PNG\n"
         "  --screenshot-every K also write PATH-<frame>.png every K frames\n"
         "  --seed N             seed the game's random numbers\n"
         "  --data DIR           folder of the preferences store (window default: the\n"
         "                       per-user folder; headless default: in memory only)\n"
         "  --catalogue PATH     the cooked asset catalogue (default: content/catalogue.json\n"
         "                       found beside the executable or the working folder)\n"
         "  --size WxH           screen size in pixels (window 1280x720, headless 1920x1080)\n"
         "  --help               this text\n"
         "\n"
         "For timing runs:\n"
         "  --timing             milestone lines 'timing NAME MS [DETAIL]' on stderr\n"
         "                       (MS: the monotonic clock in milliseconds)\n"
         "  --frame-log PATH     one tab-separated line per frame: its cost and what it drew\n"
         "  --play WHAT          play by itself, then quit: 'menu' (until the main menu) or\n"
         "                       'letter:N' (all four puzzles of letter N, 1 to 28)\n"
         "  --dwell N            frames --play holds still in each screen (default 300)\n"
         "  --unpaced            no vsync or frame pacing; each frame is 1/60 s of game time\n";
}

ParseResult parse_options(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse_options(args);
}

ParseResult parse_options(const std::vector<std::string_view>& args) {
  ParseResult r;
  Options& o = r.options;
  std::optional<int> dwell;
  auto fail = [&r](std::string message) {
    r.error = std::move(message);
    return r;
  };
  auto set_mode = [&o](RunMode m) -> bool {
    // --control runs headless, so saying both is no conflict.
    if (o.mode == RunMode::Control && m == RunMode::Headless) return true;
    if (o.mode == RunMode::Headless && m == RunMode::Control) {
      o.mode = m;
      return true;
    }
    if (o.mode != RunMode::Auto && o.mode != m) return false;
    o.mode = m;
    return true;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg.size() < 3 || arg.substr(0, 2) != "--") return fail("unexpected argument '" + std::string(arg) + "'");
    std::string_view name = arg.substr(2);
    std::optional<std::string_view> inline_value;
    if (auto eq = name.find('='); eq != std::string_view::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const std::string flag = "--" + std::string(name);

    auto is_switch = [&](std::string_view n) { return name == n; };
    if (is_switch("window") || is_switch("headless") || is_switch("control") || is_switch("demo") ||
        is_switch("help") || is_switch("timing") || is_switch("unpaced")) {
      if (inline_value) return fail(flag + " takes no value");
      if (name == "help") {
        o.help = true;
      } else if (name == "timing") {
        o.timing = true;
      } else if (name == "unpaced") {
        o.unpaced = true;
      } else if (name == "demo") {
        o.demo = true;
      } else {
        RunMode m = name == "window" ? RunMode::Window : name == "headless" ? RunMode::Headless : RunMode::Control;
        RunMode before = o.mode;
        if (!set_mode(m)) return fail(std::string(mode_flag(before)) + " and " + flag + " cannot be used together");
      }
      continue;
    }

    static const std::string_view valued[] = {"scene",     "frames", "screenshot", "screenshot-every",
                                              "seed",      "data",   "catalogue",  "size",
                                              "frame-log", "play",   "dwell"};
    bool known = false;
    for (auto v : valued) known = known || name == v;
    if (!known) return fail("unknown flag " + flag + " (see --help)");

    std::string_view value;
    if (inline_value) {
      value = *inline_value;
    } else {
      if (i + 1 >= args.size()) return fail(flag + " needs a value");
      value = args[++i];
    }

    if (name == "scene") {
      int n = 0;
      if (!parse_whole(value, n) || n < 0)
        return fail(flag + " needs a scene index (0 or more), got '" + std::string(value) + "'");
      o.scene = n;
    } else if (name == "frames") {
      int n = 0;
      if (!parse_whole(value, n) || n < 1)
        return fail(flag + " needs a frame count (1 or more), got '" + std::string(value) + "'");
      o.frames = n;
    } else if (name == "screenshot-every") {
      int n = 0;
      if (!parse_whole(value, n) || n < 1)
        return fail(flag + " needs a frame count (1 or more), got '" + std::string(value) + "'");
      o.screenshot_every = n;
    } else if (name == "seed") {
      std::uint64_t n = 0;
      if (!parse_whole(value, n))
        return fail(flag + " needs a whole number from 0 to 2^64-1, got '" + std::string(value) + "'");
      o.seed = n;
    } else if (name == "dwell") {
      int n = 0;
      if (!parse_whole(value, n) || n < 1)
        return fail(flag + " needs a frame count (1 or more), got '" + std::string(value) + "'");
      dwell = n;
    } else if (name == "play") {
      PlayPlan plan;
      if (!game::autoplay::parse_play_plan(value, plan))
        return fail(flag + " needs 'menu' or 'letter:N' with N from 1 to 28, got '" + std::string(value) + "'");
      o.play = plan;
    } else if (name == "size") {
      engine::Vec2 s;
      if (!parse_size(value, s)) {
        return fail(flag + " needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxScreenSide) + "), got '" +
                    std::string(value) + "'");
      }
      o.size = s;
    } else {
      if (value.empty()) return fail(flag + " needs a non-empty value");
      if (name == "screenshot")
        o.screenshot = std::string(value);
      else if (name == "frame-log")
        o.frame_log = std::string(value);
      else if (name == "data")
        o.data = std::string(value);
      else
        o.catalogue = std::string(value);
    }
  }

  if (o.help) return r;
  if (dwell) {
    if (!o.play) return fail("--dwell needs --play");
    o.play->dwell_frames = *dwell;
  }
  if (o.mode == RunMode::Control) {
    if (o.play || o.timing || !o.frame_log.empty() || o.unpaced) {
      return fail(
          "--control takes its frames and input from stdin: --play, --timing, --frame-log and --unpaced "
          "do not apply");
    }
    if (o.frames) return fail("--frames does not apply to --control: send 'frames N' on stdin");
    if (!o.screenshot.empty() || o.screenshot_every) {
      return fail("--screenshot does not apply to --control: send 'screenshot FILE' on stdin");
    }
    if (o.demo) return fail("--demo and --control cannot be used together");
  }
  if (o.screenshot_every && o.screenshot.empty() && !o.demo) return fail("--screenshot-every needs --screenshot PATH");
  return r;
}

Options resolve_options(Options o, const MachineProbe& probe) {
  if (o.mode == RunMode::Auto) o.mode = probe.has_display && probe.has_display() ? RunMode::Window : RunMode::Headless;
  const bool window = o.mode == RunMode::Window;
  if (!o.size) o.size = window ? engine::Vec2{1280, 720} : engine::Vec2{1920, 1080};
  if (!o.catalogue) o.catalogue = probe.default_catalogue ? probe.default_catalogue() : std::string{};
  // The headless demo of the real game plays the first letter through all
  // four puzzles, as a child would (the built-in demo scene has its own autopilot).
  if (o.demo && o.mode == RunMode::Headless && !o.catalogue->empty() && !o.play && !o.frames) {
    o.play = PlayPlan{PlayPlan::Kind::Letter, 1, kDemoDwellFrames};
  }
  // A scripted play ends by itself.
  if (o.mode == RunMode::Headless && !o.frames && !o.play) o.frames = kHeadlessDefaultFrames;
  if (o.demo && o.mode == RunMode::Headless) {
    // Not the working folder: scripts/run plays from the repository root.
    if (o.screenshot.empty()) {
      std::string dir = probe.temp_folder ? probe.temp_folder() : std::string{};
      o.screenshot =
          dir.empty() ? std::string(kDemoScreenshot) : (std::filesystem::path(dir) / kDemoScreenshot).string();
    }
    if (!o.screenshot_every) o.screenshot_every = kDemoScreenshotEvery;
  }
  // Scripted runs keep their preferences in memory unless told otherwise:
  // a test or a demo must never touch a child's saved progress.
  if (!o.data) o.data = window && probe.default_data ? probe.default_data() : std::string{};
  return o;
}

std::string numbered_screenshot_path(const std::string& path, long long frame) {
  char number[32];
  std::snprintf(number, sizeof number, "-%05lld", frame);
  const std::string ext = ".png";
  if (path.size() > ext.size()) {
    std::string tail = path.substr(path.size() - ext.size());
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ext) return path.substr(0, path.size() - ext.size()) + number + path.substr(path.size() - ext.size());
  }
  return path + number + ext;
}

std::string first_existing_file(const std::vector<std::string>& candidates) {
  for (const auto& c : candidates) {
    std::error_code ec;
    if (!c.empty() && std::filesystem::is_regular_file(c, ec)) return c;
  }
  return {};
}

std::vector<std::string> catalogue_candidates(const std::string& executable_dir, const std::string& working_dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  auto add = [&out](const fs::path& base) {
    if (base.empty()) return;
    out.push_back((base / "content" / "catalogue.json").lexically_normal().string());
  };
  if (!executable_dir.empty()) {
    add(fs::path(executable_dir));
    add(fs::path(executable_dir) / "..");
  }
  add(fs::path(working_dir));
  return out;
}

}  // namespace app
