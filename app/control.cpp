/*
 * Plays the game from text commands and answers each with a JSON object. run_control passes input
 * lines to ControlSession::handle, which cuts a line into a Command, finds its verb in kVerbs and
 * calls the handler. Handlers check their words before they drive the harness, so a malformed
 * command is refused before it acts. Those that act on the game end with done(), which reports the
 * frame reached. The harness, the picture target and the finished flag last from one command to
 * the next.
 */
#include "app/control.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/state_dump.h"
#include "engine/core/float_text.h"
#include "engine/engine.h"
#include "engine/platform/links.h"
#include "engine/scene/scene_list.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/ui/camera.h"
#include "engine/ui/input.h"

namespace app {

namespace {

using Json = nlohmann::json;

// Holds \r too, so a line that ends in \r\n loses the \r that std::getline leaves on it.
constexpr std::string_view kSpace = " \t\r\n\v\f";

std::string_view trim(std::string_view s) {
  auto b = s.find_first_not_of(kSpace);
  // A blank string has no first character to keep; going on would pass npos to substr, which
  // throws.
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(kSpace);
  // `e` is the index of the last character kept, hence the + 1: for " ab ", b is 1 and e is 2,
  // giving length 2.
  return s.substr(b, e - b + 1);
}

// The words are views into `s`, so the text behind it must outlive them. Runs of spaces give no
// empty words.
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (true) {
    i = s.find_first_not_of(kSpace, i);
    if (i == std::string_view::npos) break;
    std::size_t e = s.find_first_of(kSpace, i);
    if (e == std::string_view::npos) e = s.size();
    out.push_back(s.substr(i, e - i));
    i = e;
  }
  return out;
}

// Takes the last word off `s` (already trimmed) and returns it.
std::string_view pop_last_word(std::string_view& s) {
  // "Canvas/Red Ball 10 20" returns "20" and leaves "Canvas/Red Ball 10" in `s`. When one word is
  // left, it is returned and `s` becomes empty.
  auto i = s.find_last_of(kSpace);
  std::string_view word = i == std::string_view::npos ? s : s.substr(i + 1);
  s = i == std::string_view::npos ? std::string_view{} : trim(s.substr(0, i));
  return word;
}

std::optional<int> parse_count(std::string_view t) {
  int v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars stops at the first character it cannot use, so the end is checked as well: "12x" is
  // refused, not read as 12. A number too big for an int sets `ec`.
  if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<float> parse_number(std::string_view t) {
  float v = 0;
  // Infinities and NaN are refused here, so the range checks of the callers compare real numbers.
  if (!engine::parse_float(t, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

Json error(std::string message) { return {{"ok", false}, {"error", std::move(message)}}; }

std::string in_quotes(std::string_view s) {
  // Built in place: g++ 12 warns falsely about "'" + std::string(s) at -O2.
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  out.append(s);
  out += '\'';
  return out;
}

// On failure `why` holds the reason without the verb, which the caller puts in front. On success
// it is left alone.
std::optional<engine::Vec2> parse_point(std::string_view x, std::string_view y, std::string& why) {
  auto px = parse_number(x), py = parse_number(y);
  if (!px || !py) {
    why = "expected two finite numbers (canvas units), got " + in_quotes(x) + " " + in_quotes(y);
    return std::nullopt;
  }
  // The limit itself is allowed, on either side of zero.
  if (std::fabs(*px) > ControlSession::kMaxCoordinate || std::fabs(*py) > ControlSession::kMaxCoordinate) {
    why = "coordinates beyond +-1e6 canvas units";
    return std::nullopt;
  }
  return engine::Vec2{*px, *py};
}

// Only an object's own path names it: the engine's lookup also takes
// "Canvas/" or "Canvas//Menu", which a script should not rely on.
engine::Object* find_exact(const engine::Harness& h, std::string_view path) {
  engine::Object* o = h.find(path);
  return o && o->path() == path ? o : nullptr;
}

bool known_key(std::string_view k) {
  return k == engine::kKeyBack || k == engine::kKeyLeftControl || k == engine::kKeyLeftAlt;
}

}  // namespace

// One line, cut into its verb, its words and the text after the verb.
struct ControlSession::Command {
  // The views here point into the line given to handle(), so a Command is good only during that
  // call.
  std::string_view verb;
  std::vector<std::string_view> words;  // the verb first
  std::string_view rest;                // trimmed
  // Needs at least one word, or the unsigned subtraction would wrap round; handle() refuses an
  // empty line before calling a handler.
  std::size_t args() const { return words.size() - 1; }
  Json usage(const char* text) const { return error(std::string(verb) + ": usage: " + text); }
};

// In the order the error messages list them.
const ControlSession::Verb ControlSession::kVerbs[] = {
    {"frames", &ControlSession::frames},   {"seconds", &ControlSession::seconds},
    {"press", &ControlSession::point},     {"move", &ControlSession::point},
    {"release", &ControlSession::release}, {"tap", &ControlSession::tap},
    {"drag", &ControlSession::drag},       {"where", &ControlSession::where},
    {"key", &ControlSession::key},         {"screenshot", &ControlSession::screenshot_command},
    {"state", &ControlSession::state},     {"prefs", &ControlSession::prefs},
    {"loads", &ControlSession::loads},     {"quit", &ControlSession::quit},
};

std::string ControlSession::verb_list() {
  std::string out;
  for (const Verb& v : kVerbs) {
    if (!out.empty()) out += ", ";
    out += v.name;
  }
  return out;
}

ControlSession::ControlSession(engine::Engine& engine) : engine_(engine), harness_(engine) {}
// Defined here and not in the header, where OffscreenTarget is only declared: unique_ptr needs the
// whole type to delete it.
ControlSession::~ControlSession() = default;

// The frame is read when this is called, so handlers call it after the harness has done its work.
Json ControlSession::done() { return {{"ok", true}, {"frame", engine_.world().time().frame}}; }

Json ControlSession::handle(std::string_view raw) {
  Command c;
  const std::string_view line = trim(raw);
  c.words = split(line);
  if (c.words.empty()) return error("empty command (commands: " + verb_list() + ")");
  c.verb = c.words[0];
  // The trimmed line starts with the verb, so cutting off the verb's length leaves the rest.
  // Spaces inside the rest stay, which lets a path such as "Canvas/Red Ball" reach its handler
  // whole.
  c.rest = trim(line.substr(c.verb.size()));
  for (const Verb& v : kVerbs)
    if (v.name == c.verb) return (this->*v.handle)(c);
  return error("unknown command " + in_quotes(c.verb) + " (commands: " + verb_list() + ")");
}

Json ControlSession::frames(const Command& c) {
  if (c.args() != 1) return c.usage("frames N");
  auto n = parse_count(c.words[1]);
  // Zero is accepted.
  if (!n || *n < 0 || *n > kMaxFrames) {
    return error("frames: expected a whole number from 0 to " + std::to_string(kMaxFrames) + ", got " +
                 in_quotes(c.words[1]));
  }
  harness_.frames(*n);
  return done();
}

Json ControlSession::seconds(const Command& c) {
  if (c.args() != 1) return c.usage("seconds S");
  auto s = parse_number(c.words[1]);
  // The frame count is checked the way Harness::seconds rounds it.
  const double frames = s ? std::ceil(*s / engine_.frame_seconds() - 1e-4) : 0;
  // The count is compared as a double, so a huge S is refused without being turned into an int.
  // With frames of 0.02 s, 0.05 gives 2.5 and rounds up to 3; the 1e-4 taken off keeps a whole
  // count from going one up through rounding error.
  if (!s || *s < 0 || frames > kMaxFrames) {
    return error("seconds: expected a finite number of seconds from 0 to " +
                 std::to_string(kMaxFrames * engine_.frame_seconds()) + ", got " + in_quotes(c.words[1]));
  }
  harness_.seconds(*s);
  return done();
}

// press X Y and move X Y.
Json ControlSession::point(const Command& c) {
  const bool press = c.verb == "press";
  if (c.args() != 2) return c.usage(press ? "press X Y" : "move X Y");
  std::string why;
  auto p = parse_point(c.words[1], c.words[2], why);
  if (!p) return error(std::string(c.verb) + ": " + why);
  if (press)
    harness_.press(*p);
  else
    harness_.move(*p);
  return done();
}

Json ControlSession::release(const Command& c) {
  if (c.args() != 0) return c.usage("release");
  harness_.release();
  return done();
}

Json ControlSession::tap(const Command& c) {
  if (c.rest.empty()) return c.usage("tap PATH");
  engine::Object* o = find_exact(harness_, c.rest);
  if (!o) return error("tap: no object at " + in_quotes(c.rest));
  // Worked out before the tap, which may move or remove the object; `o` is not used after it.
  engine::Vec2 at = engine::Harness::centre_of(*o);
  harness_.tap(c.rest);
  Json j = done();
  j["at"] = {at.x, at.y};
  return j;
}

Json ControlSession::drag(const Command& c) {
  std::string_view path = c.rest;
  // The path may hold spaces, so three is the least and not the exact number. Y is taken off the
  // end first, then X, and what is left is the path.
  if (c.args() < 3) return c.usage("drag PATH X Y");
  std::string_view y = pop_last_word(path);
  std::string_view x = pop_last_word(path);
  std::string why;
  auto to = parse_point(x, y, why);
  if (!to) return error("drag: " + why);
  engine::Object* o = find_exact(harness_, path);
  if (!o) return error("drag: no object at " + in_quotes(path));
  engine::Vec2 from = engine::Harness::centre_of(*o);
  harness_.drag(path, *to, kDragSteps);
  Json j = done();
  j["from"] = {from.x, from.y};
  j["to"] = {to->x, to->y};
  return j;
}

// Where a finger would touch the object: for drivers that send real input
// (a browser's touch events) instead of the verbs above. Runs no frame.
Json ControlSession::where(const Command& c) {
  if (c.rest.empty()) return c.usage("where PATH");
  engine::Object* o = find_exact(harness_, c.rest);
  if (!o) return error("where: no object at " + in_quotes(c.rest));
  const engine::Vec2 at = engine::Harness::centre_of(*o);
  // The engine's screen points count up from the bottom; a window's pixels down from the top.
  const engine::Vec2 screen = engine::canvas_to_screen(engine_.world(), at);
  Json j = done();
  j["at"] = {at.x, at.y};
  // With a screen 720 high, a point at 700 from the bottom is reported as 20 from the top.
  j["screen"] = {screen.x, engine_.input().screen_size.y - screen.y};
  j["active"] = o->active_in_hierarchy();
  return j;
}

Json ControlSession::key(const Command& c) {
  if (c.args() != 1) return c.usage("key NAME");
  // Names must match exactly, capitals included.
  if (!known_key(c.words[1])) {
    return error("key: unknown key " + in_quotes(c.words[1]) + " (keys: " + std::string(engine::kKeyBack) + ", " +
                 std::string(engine::kKeyLeftControl) + ", " + std::string(engine::kKeyLeftAlt) + ")");
  }
  harness_.key(c.words[1]);
  return done();
}

Json ControlSession::screenshot_command(const Command& c) {
  if (c.rest.empty()) return c.usage("screenshot FILE");
  return screenshot(std::string(c.rest));
}

Json ControlSession::state(const Command& c) {
  if (c.args() != 0) return c.usage("state");
  Json state = dump_state(engine_, harness_, engine_.log().take_lines());
  // Only a recording opener knows what it opened; a real one hands links on.
  Json links = Json::array();
  if (auto* recorder = dynamic_cast<engine::RecordingLinkOpener*>(&engine_.links()))
    for (std::string& url : recorder->take_new()) links.push_back(std::move(url));
  // Set whichever opener is in use, so a reader finds an array here, empty when nothing was
  // recorded.
  state["links"] = std::move(links);
  return state;
}

Json ControlSession::prefs(const Command& c) {
  if (c.args() != 0) return c.usage("prefs");
  return {{"ok", true}, {"prefs", dump_prefs(engine_.prefs())}};
}

// The background loads, for benches that compare platforms.
Json ControlSession::loads(const Command& c) {
  if (c.args() != 0) return c.usage("loads");
  Json loads = Json::array();
  // The times are kept in seconds and reported in ms: 0.25 becomes 250.
  for (const engine::SceneList::FinishedLoad& l : engine_.scenes().finished_loads())
    loads.push_back({{"scene", l.scene}, {"read_ms", l.read_seconds * 1000}});
  return {{"ok", true}, {"loads", loads}};
}

Json ControlSession::quit(const Command& c) {
  if (c.args() != 0) return c.usage("quit");
  // Only raises the flag; run_control still writes this answer before it looks at finished().
  finished_ = true;
  return {{"ok", true}, {"quit", true}};
}

Json ControlSession::screenshot(const std::string& file) {
  // The picture of the state as it is now: drawing runs no frame.
  engine::Vec2 size = engine_.input().screen_size;
  int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  // The target is kept between screenshots and made anew only when the screen's rounded size has
  // changed.
  if (!target_ || target_->width() != w || target_->height() != h)
    target_ = std::make_unique<engine::OffscreenTarget>(w, h);
  if (!target_->ok())
    return error("screenshot: cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " picture");
  target_->draw(engine_.draw_list());
  if (!target_->save_png(file)) return error("screenshot: cannot write " + in_quotes(file));
  Json j = done();
  j["file"] = file;
  j["width"] = w;
  j["height"] = h;
  return j;
}

int run_control(engine::Engine& engine, std::istream& in, std::ostream& out) {
  ControlSession session(engine);
  std::string line;
  while (std::getline(in, line)) {
    // Flushed line by line, since a driver on a pipe may wait for this answer before it sends its
    // next command.
    out << json_line(session.handle(line)) << '\n' << std::flush;
    if (session.finished()) break;
  }
  // Refused commands do not change the exit code: they are reported in their answers alone.
  return 0;
}

}  // namespace app
