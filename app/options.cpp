/*
 * Turns the command line into Options in two stages. parse_options looks each argument up in the
 * kFlags table, lets that row's function check and store the value, and checks combinations of
 * flags once the loop is done. resolve_options runs later and fills in what was left unset, asking
 * the machine probe where a default depends on it. The usage text is built from the same table, so
 * a new row is both parsed and listed. The functions at the end work out screenshot names and
 * catalogue locations.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// The whole text must be the number. from_chars skips no spaces and takes no plus sign, and the
// end check refuses leftovers, so "12" passes while "12x", " 12" and "+12" fail. A number too big
// for T comes back as an error code and fails too.
template <class T>
bool parse_whole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

constexpr int kMaxScreenSide = 16384;

// "1280x720" splits at the first x into 1280 and 720. "1x2x3" fails because "2x3" is not a whole
// number. `out` is written only once both sides have passed.
bool parse_size(std::string_view text, engine::Vec2& out) {
  auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!parse_whole(text.substr(0, x), w) || !parse_whole(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

// Auto has no flag of its own and gives "". mode() asks only about a mode that was already chosen,
// so its message names a real flag.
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

// What a flag's value fills in while the command line is read.
struct Parsing {
  // Refers to the options inside the result that parse_options is building, so a Parsing must not
  // outlive that call.
  Options& options;
  std::optional<int> dwell;  // applied to the play once every flag is read
};

// Takes the flag's value (empty for a switch); returns what is wrong with it, or "".
using Apply = std::string (*)(Parsing& p, const std::string& flag, std::string_view value);

// One row of kFlags. An empty `value` does more than shape the usage: it is how parse_options
// knows the flag is a switch and must not consume the next argument.
struct Flag {
  std::string_view name;
  std::string_view value;  // what it takes in the usage ("N", "PATH"); empty for a switch
  std::string_view help;   // one line per line of the usage
  bool timing;             // listed under the timing runs
  Apply apply;
};

// Gives messages such as "--frames needs a frame count (1 or more), got 'abc'".
std::string needs(const std::string& flag, std::string_view what, std::string_view value) {
  return flag + " needs " + std::string(what) + ", got '" + std::string(value) + "'";
}

// A whole number of at least `least` into `out`.
template <class T>
std::string count(const std::string& flag, std::string_view value, int least, T& out) {
  // Read into a plain int because T may be an optional, and so that `out` keeps its old value on
  // bad input. `least` also picks the wording below: 0 means a scene index, anything else a frame
  // count.
  int n = 0;
  if (!parse_whole(value, n) || n < least)
    return needs(flag, least == 0 ? "a scene index (0 or more)" : "a frame count (1 or more)", value);
  out = n;
  return {};
}

// Fills a string or an optional string. An empty value is refused because an empty string already
// has a meaning in Options: no screenshot, no log, or preferences in memory.
template <class T>
std::string path(const std::string& flag, std::string_view value, T& out) {
  if (value.empty()) return flag + " needs a non-empty value";
  out = std::string(value);
  return {};
}

// Records the mode, refusing a second flag that contradicts the first. Repeating the same flag is
// fine.
std::string mode(Options& o, RunMode m, const std::string& flag) {
  // --control runs headless, so saying both is no conflict.
  if (o.mode == RunMode::Control && m == RunMode::Headless) return {};
  // The last condition lets --headless be followed by --control, which then replaces it. With the
  // early return above, both orders of that pair end as Control, while "--window --headless" is an
  // error.
  if (o.mode != RunMode::Auto && o.mode != m && !(o.mode == RunMode::Headless && m == RunMode::Control))
    return std::string(mode_flag(o.mode)) + " and " + flag + " cannot be used together";
  o.mode = m;
  return {};
}

// Rows appear in the usage in this order, within their group. Lambdas without captures convert to
// plain function pointers, which lets the whole table be constexpr.
constexpr Flag kFlags[] = {
    {"window", "", "play in a window (the default when there is a display)", false,
     [](Parsing& p, const std::string& f, std::string_view) { return mode(p.options, RunMode::Window, f); }},
    {"headless", "", "run without a window on a simulated clock", false,
     [](Parsing& p, const std::string& f, std::string_view) { return mode(p.options, RunMode::Headless, f); }},
    {"control", "",
     "headless, driven by one command per line on stdin,\n"
     "one JSON answer per line on stdout (see README)",
     false, [](Parsing& p, const std::string& f, std::string_view) { return mode(p.options, RunMode::Control, f); }},
    {"demo", "",
     "the self-running demo; headless it plays the first letter\n"
     "through (the demo squares when there is no cooked game)\n"
     "and writes screenshots (default: in the temp folder)",
     false,
     [](Parsing& p, const std::string&, std::string_view) {
       p.options.demo = true;
       return std::string{};
     }},
    {"scene", "N", "start at scene N of the build list", false,
     [](Parsing& p, const std::string& f, std::string_view v) { return count(f, v, 0, p.options.scene); }},
    {"frames", "N", "run N frames, then quit (headless default: 600)", false,
     [](Parsing& p, const std::string& f, std::string_view v) { return count(f, v, 1, p.options.frames); }},
    {"screenshot", "PATH", "write the last frame as a PNG", false,
     [](Parsing& p, const std::string& f, std::string_view v) { return path(f, v, p.options.screenshot); }},
    {"screenshot-every", "K", "also write PATH-<frame>.png every K frames", false,
     [](Parsing& p, const std::string& f, std::string_view v) { return count(f, v, 1, p.options.screenshot_every); }},
    {"seed", "N", "seed the game's random numbers", false,
     [](Parsing& p, const std::string& f, std::string_view v) {
       // Unsigned, so that the full 64-bit range fits and from_chars refuses a minus sign.
       std::uint64_t n = 0;
       if (!parse_whole(v, n)) return needs(f, "a whole number from 0 to 2^64-1", v);
       p.options.seed = n;
       return std::string{};
     }},
    {"data", "DIR",
     "folder of the preferences store (window default: the\n"
     "per-user folder; headless default: in memory only)",
     false, [](Parsing& p, const std::string& f, std::string_view v) { return path(f, v, p.options.data); }},
    {"catalogue", "PATH",
     "the cooked asset catalogue (default: content/catalogue.json\n"
     "found beside the executable or the working folder)",
     false, [](Parsing& p, const std::string& f, std::string_view v) { return path(f, v, p.options.catalogue); }},
    {"size", "WxH", "screen size in pixels (window 1280x720, headless 1920x1080)", false,
     [](Parsing& p, const std::string& f, std::string_view v) {
       engine::Vec2 s;
       if (!parse_size(v, s))
         return needs(f, "WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxScreenSide) + ")", v);
       p.options.size = s;
       return std::string{};
     }},
    {"help", "", "this text", false,
     [](Parsing& p, const std::string&, std::string_view) {
       p.options.help = true;
       return std::string{};
     }},
    {"timing", "",
     "milestone lines 'timing NAME MS [DETAIL]' on stderr\n"
     "(MS: the monotonic clock in milliseconds)",
     true,
     [](Parsing& p, const std::string&, std::string_view) {
       p.options.timing = true;
       return std::string{};
     }},
    {"frame-log", "PATH", "one tab-separated line per frame: its cost and what it drew", true,
     [](Parsing& p, const std::string& f, std::string_view v) { return path(f, v, p.options.frame_log); }},
    {"draw-log", "PATH", "what a settled frame of each --play step drew, item by item", true,
     [](Parsing& p, const std::string& f, std::string_view v) { return path(f, v, p.options.draw_log); }},
    {"play", "WHAT",
     "play by itself, then quit: 'menu' (until the main menu) or\n"
     "'letter:N' (all four puzzles of letter N, 1 to 28)",
     true,
     [](Parsing& p, const std::string& f, std::string_view v) {
       // A local plan, so that options.play stays unset unless the text was accepted.
       PlayPlan plan;
       if (!game::autoplay::parse_play_plan(v, plan)) return needs(f, "'menu' or 'letter:N' with N from 1 to 28", v);
       p.options.play = plan;
       return std::string{};
     }},
    {"dwell", "N", "frames --play holds still in each screen (default 300)", true,
     [](Parsing& p, const std::string& f, std::string_view v) { return count(f, v, 1, p.dwell); }},
    {"unpaced", "", "no vsync or frame pacing; each frame is 1/60 s of game time", true,
     [](Parsing& p, const std::string&, std::string_view) {
       p.options.unpaced = true;
       return std::string{};
     }},
};

// Names must match exactly; abbreviations are not recognised. The result points into the static
// table, so it stays valid.
const Flag* find_flag(std::string_view name) {
  for (const Flag& f : kFlags)
    if (f.name == name) return &f;
  return nullptr;
}

void list_flags(std::string& out, bool timing) {
  constexpr std::size_t kHelpColumn = 23;
  for (const Flag& f : kFlags) {
    if (f.timing != timing) continue;
    std::string head = "  --" + std::string(f.name);
    if (!f.value.empty()) head += " " + std::string(f.value);
    // Pads the head so the help starts in one column. The longest, "  --screenshot-every K", is 22
    // characters and just fits with its one space; anything longer would push its help to the
    // right instead of running into it.
    head.resize(std::max(head.size() + 1, kHelpColumn), ' ');
    std::string_view help = f.help;
    // Writes one line per turn: the flag's head on the first, blanks of the same width on the
    // rest.
    for (bool first = true; !help.empty(); first = false) {
      const std::size_t end = std::min(help.find('\n'), help.size());
      out += first ? head : std::string(kHelpColumn, ' ');
      out += help.substr(0, end);
      out += '\n';
      // The last line has no newline after it, so `end` equals the size and end + 1 would reach
      // past the text; the min stops at its end.
      help.remove_prefix(std::min(end + 1, help.size()));
    }
  }
}

}  // namespace

std::string usage_text() {
  std::string out = "Usage: lemon-drop-garden [flags]\n\n";
  list_flags(out, false);
  out += "\nFor timing runs:\n";
  list_flags(out, true);
  return out;
}

ParseResult parse_options(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse_options(args);
}

// Stops at the first error, leaving in the result whatever was read before it. Apart from clashes
// between mode flags, combinations are checked after the loop, so the order of the flags does not
// matter to them.
ParseResult parse_options(const std::vector<std::string_view>& args) {
  ParseResult r;
  Options& o = r.options;
  Parsing parsing{o, {}};
  // Returns a copy of `r` with the message set; a message that is not empty is what makes ok()
  // false.
  auto fail = [&r](std::string message) {
    r.error = std::move(message);
    return r;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // The length check also refuses a bare "--", which would leave an empty name.
    if (arg.size() < 3 || arg.substr(0, 2) != "--") return fail("unexpected argument '" + std::string(arg) + "'");
    std::string_view name = arg.substr(2);
    // Optional, to tell "--data=" (a value, but empty) from "--data" (the value is the next
    // argument).
    std::optional<std::string_view> inline_value;
    // Only the first '=' splits: "--data=a=b" gives the name "data" and the value "a=b".
    if (auto eq = name.find('='); eq != std::string_view::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const std::string flag = "--" + std::string(name);
    const Flag* f = find_flag(name);
    if (!f) return fail("unknown flag " + flag + " (see --help)");

    std::string_view value;
    if (f->value.empty()) {
      if (inline_value) return fail(flag + " takes no value");
    } else if (inline_value) {
      value = *inline_value;
    } else {
      if (i + 1 >= args.size()) return fail(flag + " needs a value");
      // Taken as it is, even when it starts with a dash, so "--frames -5" gets the message about
      // frame counts. Advancing `i` keeps the loop from reading the value as a flag.
      value = args[++i];
    }
    if (std::string error = f->apply(parsing, flag, value); !error.empty()) return fail(std::move(error));
  }

  // Help skips the combination checks below, but a bad flag anywhere on the line has already
  // failed above.
  if (o.help) return r;
  // Applied this late because --play stores a whole new plan, which would overwrite the dwell of a
  // --dwell given before it.
  if (parsing.dwell) {
    if (!o.play) return fail("--dwell needs --play");
    o.play->dwell_frames = *parsing.dwell;
  }
  if (o.mode == RunMode::Control) {
    if (o.play || o.timing || !o.frame_log.empty() || !o.draw_log.empty() || o.unpaced) {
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
  // The demo may leave out the path because resolve_options names a picture for the headless one.
  if (o.screenshot_every && o.screenshot.empty() && !o.demo) return fail("--screenshot-every needs --screenshot PATH");
  return r;
}

// Fills only what is unset, so explicit flags win. The mode must be settled first, since the later
// defaults depend on it. A probe function may be empty and is checked before each call.
Options resolve_options(Options o, const MachineProbe& probe) {
  if (o.mode == RunMode::Auto) o.mode = probe.has_display && probe.has_display() ? RunMode::Window : RunMode::Headless;
  const bool window = o.mode == RunMode::Window;
  if (!o.size) o.size = window ? engine::Vec2{1280, 720} : engine::Vec2{1920, 1080};
  // Has a value from here on, which the demo check below relies on when it dereferences it; ""
  // means no catalogue was found.
  if (!o.catalogue) o.catalogue = probe.default_catalogue ? probe.default_catalogue() : std::string{};
  // The headless demo of the real game plays the first letter through all
  // four puzzles, as a child would (the built-in demo scene has its own autopilot).
  if (o.demo && o.mode == RunMode::Headless && !o.catalogue->empty() && !o.play && !o.frames) {
    // Must come before the frame default below, which a play suppresses; otherwise the 600 frames
    // would be set as well. An explicit --frames keeps this plan from being made.
    o.play = PlayPlan{PlayPlan::Kind::Letter, 1, kDemoDwellFrames};
  }
  // A scripted play ends by itself.
  if (o.mode == RunMode::Headless && !o.frames && !o.play) o.frames = kHeadlessDefaultFrames;
  if (o.demo && o.mode == RunMode::Headless) {
    // Not the working folder: scripts/run plays from the repository root.
    if (o.screenshot.empty()) {
      // Without a temporary folder the bare file name is used, which lands in the working folder.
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

// "shot.png" and "shot" both become "shot-00200.png" for frame 200. Five digits are a minimum:
// frame 123456 keeps all six.
std::string numbered_screenshot_path(const std::string& path, long long frame) {
  char number[32];
  std::snprintf(number, sizeof number, "-%05lld", frame);
  const std::string ext = ".png";
  // Strictly longer, so a path that is only ".png" counts as a name without an extension.
  if (path.size() > ext.size()) {
    std::string tail = path.substr(path.size() - ext.size());
    // Only the copy is lowered, so "A.PNG" is recognised yet keeps its spelling: "A-00007.PNG".
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ext) return path.substr(0, path.size() - ext.size()) + number + path.substr(path.size() - ext.size());
  }
  return path + number + ext;
}

std::string first_existing_file(const std::vector<std::string>& candidates) {
  for (const auto& c : candidates) {
    // With an error code the check does not throw for a path that cannot be examined; it counts as
    // not found and the search goes on.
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
    // Normalising works on the text alone: "/opt/game/bin/.." gives
    // "/opt/game/content/catalogue.json".
    out.push_back((base / "content" / "catalogue.json").lexically_normal().string());
  };
  // An unknown executable folder is skipped whole, since "" with ".." added would mean the parent
  // of the working folder.
  if (!executable_dir.empty()) {
    add(fs::path(executable_dir));
    add(fs::path(executable_dir) / "..");
  }
  add(fs::path(working_dir));
  return out;
}

}  // namespace app
