// Reads what bench/run collected and prints the table of figures against
// their targets, then each target met or NOT MET; exits 1 when one is not.
//
//   bench_report table RESULTS_DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/report/run_files.h"
#include "bench/report/stats.h"
#include "bench/report/table.h"
#include "bench/report/targets.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Sample = std::vector<double>;

// Each name is both a phase in the game's frames and, with "ref_" in front, the name of the
// reference run it is compared with. The order here is the order of the rows.
const std::vector<std::string> kDwells = {"menu", "selection", "puzzle1", "puzzle2", "puzzle3", "puzzle4"};
// About 16.67 ms. Half of it (8.33 ms) is the limit for the p95 row and the mark for a busy main
// thread, and twice it (33.3 ms) is the limit for the longest frame of a load.
constexpr double kFrameBudgetMs = 1000.0 / 60;

// The frames of a phase after the first `skip` (the screen settling).
std::vector<const Frame*> steady(const Run& run, const std::string& phase, int skip) {
  // A phase with no more than `skip` frames is returned whole: with a skip of 10, 10 frames all
  // stay, while 11 leave one. So an empty result means that the phase had no frames, not that
  // skipping used them up.
  std::vector<const Frame*> all = run.frames_in(phase);
  if (static_cast<int>(all.size()) > skip) all.erase(all.begin(), all.begin() + skip);
  return all;
}

template <class F>
Sample of(const std::vector<const Frame*>& frames, F value) {
  Sample out;
  for (const Frame* f : frames) out.push_back(value(*f));
  return out;
}

std::string ms(std::optional<double> v, int decimals = 1) { return v ? fixed(*v, decimals) + " ms" : "-"; }
// A missing figure or a reference of zero gives "-" rather than a division; 30 against 25 gives
// "1.20x".
std::string ratio(std::optional<double> a, std::optional<double> b) {
  return a && b && *b > 0 ? fixed(*a / *b, 2) + "x" : "-";
}
// Rows that are not among the targets say how they stand without the words of one.
std::string standing(std::optional<bool> within) { return !within ? "no data" : *within ? "within" : "over"; }

// The targets, as the issue names them.
const char* const kFirstFrame = "first frame <= 1.2x the reference, both drivers";
const char* const kInteractive = "menu interactive <= 300 ms after exec plus the splash delay (Xvfb)";
const char* const kFrameCpu = "frame CPU <= 1.2x the reference on every steady screen, both drivers";
const char* const kStall = "no main-thread stall over 8 ms in play or during loads";
const char* const kMemory = "peak resident size <= 2x the reference, both drivers";
const char* const kPaced = "splash and idle menu at the frame cap with CPU <= 1.2x the reference's";
const char* const kSize = "release binary + cooked content < 25 MB";

// The error-code overloads keep a missing or unreadable directory from throwing. The loop then
// does not run and the total is 0, which table() counts as no data for the size target.
std::uintmax_t tree_bytes(const fs::path& dir) {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  }
  return total;
}

// The median of each benchmark (or its one run when there were no repetitions), in µs.
std::map<std::string, double> read_benchmarks(const fs::path& file) {
  std::map<std::string, double> out;
  std::ifstream in(file);
  if (!in) return out;
  // Exceptions are switched off, so malformed JSON comes back as a discarded value. That, like a
  // missing file, ends in an empty map, and table() then leaves the whole logic section out.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("benchmarks")) return out;
  std::map<std::string, double> single;
  for (const auto& b : doc["benchmarks"]) {
    std::string name = b.value("run_name", b.value("name", ""));
    // The benchmark library adds this suffix to benchmarks that time themselves. It has to go
    // because logic_rows looks the names up without it, as in "logic/menu".
    if (auto p = name.find("/manual_time"); p != std::string::npos) name.erase(p);
    double t = b.value("real_time", 0.0);
    const std::string unit = b.value("time_unit", "us");
    // Brings the times to microseconds: 2500 ns becomes 2.5 and 2 ms becomes 2000. Every reader of
    // the map counts on that unit.
    if (unit == "ns") t /= 1000;
    if (unit == "ms") t *= 1000;
    if (b.value("run_type", "") == "aggregate") {
      // Of the aggregates only the median is kept; mean, deviation and the like are dropped, since
      // they share the same run name and would overwrite it.
      if (b.value("aggregate_name", "") == "median") out[name] = t;
    } else {
      single[name] = t;
    }
  }
  // try_emplace leaves an existing entry alone, so a plain run only fills in a name that has no
  // median. Assigning here would replace medians with the last repetition.
  for (auto& [name, t] : single) out.try_emplace(name, t);
  return out;
}

// Everything read for one display driver. A round is added only if it holds at least one run, so
// there can be fewer rounds than the settings ask for, and a run may be absent from any of them;
// readers look runs up with find.
struct Driver {
  std::string name;
  std::vector<std::map<std::string, Run>> rounds;  // run name -> run
  std::string renderer;                            // as the game reported it
};

Driver read_driver(const fs::path& dir, const std::string& name, int rounds) {
  Driver d{name, {}, {}};
  for (int r = 1; r <= rounds; ++r) {
    std::string round_name = "r";
    round_name += std::to_string(r);  // spelled out: "r" + to_string trips a false warning in g++ 12
    const fs::path rd = dir / name / round_name;
    std::map<std::string, Run> runs;
    std::error_code ec;
    // With the error code, a round directory that does not exist gives an empty loop instead of an
    // exception, and the round is then passed over.
    for (const auto& e : fs::directory_iterator(rd, ec)) {
      if (e.path().extension() != ".launch") continue;
      // A run is known by its .launch file; read_run gets the path without the extension.
      // "r1/game_start.launch" becomes the run "game_start", the key that the row functions look
      // for.
      const std::string base = (rd / e.path().stem()).string();
      runs[e.path().stem().string()] = read_run(base);
    }
    if (runs.empty()) continue;
    if (d.renderer.empty())
      for (const auto& [n, run] : runs)
        if (const Milestone* w = run.find("window"); w && n.rfind("game", 0) == 0) d.renderer = w->detail;
    // Moving empties `runs`, so this has to come after the search for the renderer.
    d.rounds.push_back(std::move(runs));
  }
  return d;
}

// The runs of that name that ended well, one per round.
std::vector<const Run*> good(const Driver& d, const std::string& run) {
  std::vector<const Run*> out;
  for (const auto& round : d.rounds)
    if (auto it = round.find(run); it != round.end() && it->second.ok()) out.push_back(&it->second);
  return out;
}

std::optional<double> startup_delay(const Driver& d) {
  // The detail reads like "startup_splash 500": the prefix with its space is 15 characters, and
  // the rest is parsed as milliseconds. The first match in any good run is used for all rounds, so
  // the delay is taken to be the same in each.
  for (const Run* r : good(d, "game_start"))
    for (const Milestone* m : r->all("delay"))
      if (m->detail.rfind("startup_splash ", 0) == 0) return std::stod(m->detail.substr(15));
  return std::nullopt;
}

void startup_rows(Table& t, Targets& targets, const Driver& d) {
  Sample game_first, ref_first, menu;
  for (const Run* r : good(d, "game_start")) {
    // A run that never reached the milestone adds no sample, so the game's and the reference's
    // medians may rest on different numbers of rounds.
    if (auto v = r->since_exec("first_frame")) game_first.push_back(*v);
    if (auto v = r->since_exec("scene", "MainMenu")) menu.push_back(*v);
  }
  for (const Run* r : good(d, "ref_start"))
    if (auto v = r->since_exec("first_frame")) ref_first.push_back(*v);
  const auto g = median(game_first), ref = median(ref_first);
  std::optional<bool> met;
  // `met` stays empty unless both sides have a figure, which keeps "no data" apart from "not met".
  // With a reference of 200 ms the game may take up to 240 ms.
  if (g && ref) met = *g <= 1.2 * *ref;
  t.row({"exec to first frame (start-up scene)", ms(g), ms(ref), ratio(g, ref), "<= 1.2x", verdict(met)});
  targets.count(kFirstFrame, met, d.name + " " + ratio(g, ref));
  const auto delay = startup_delay(d);
  std::optional<double> interactive;
  // The fixed splash delay is waiting that the game asks for, so it is taken off: a menu at 1500
  // ms with a delay of 1300 ms counts as 200 ms. If no delay was recorded the figure is left
  // unknown, not judged with the wait included.
  if (auto m = median(menu); m && delay) interactive = *m - *delay;
  std::optional<bool> menu_met;
  if (interactive) menu_met = *interactive <= 300;
  // Only the x11 driver is counted against this target. Any other driver gets the same figure as
  // information, with no verdict and no call to count.
  if (d.name == "x11") {
    t.row({"exec to menu interactive, less delays", ms(interactive), "", "", "<= 300 ms", verdict(menu_met),
           "an absolute time: the reference takes " + ms(ref) + " to its first frame in these rounds"});
    targets.count(kInteractive, menu_met, ms(interactive));
  } else {
    t.row({"exec to menu interactive, less delays", ms(interactive), "", "", "", "", "the target is for Xvfb"});
  }
}

struct Pace {
  double fps = 0, cpu_ms_per_s = 0;
};

// Frames per second and CPU milliseconds per second over a paced stretch.
std::optional<Pace> pace_of(const std::vector<const Frame*>& frames) {
  if (frames.size() < 3) return std::nullopt;
  const double span_ms = frames.back()->end_ms - frames.front()->end_ms;
  if (span_ms <= 0) return std::nullopt;
  double cpu_us = 0;
  // Starts at the second frame because the span runs from the end of the first frame to the end of
  // the last. The first frame's CPU time was spent before that span began.
  for (std::size_t i = 1; i < frames.size(); ++i) cpu_us += frames[i]->process_cpu_us;
  // N frames enclose N - 1 intervals, and microseconds per millisecond equal milliseconds per
  // second, so the CPU figure needs no factor. For example, 61 frames over 1000 ms with 120000 us
  // of CPU give 60 fps and 120 ms/s.
  return Pace{static_cast<double>(frames.size() - 1) * 1000.0 / span_ms, cpu_us / span_ms};
}

// A paced stretch of the start-up run (the splash, or the idle menu after
// it) against the reference drawing the same frame on the same clock.
void paced_rows(Table& t, Targets& targets, const Driver& d, int skip, const std::string& phase,
                const std::string& ref_run, const std::string& what) {
  Sample game_fps, ref_fps, game_cpu, ref_cpu;
  for (const auto& round : d.rounds) {
    auto g = round.find("game_start");
    auto r = round.find(ref_run);
    // A round counts only when both runs ended well, and below only when both gave a pace. The
    // four samples therefore stay the same length and compare runs made in the same round.
    if (g == round.end() || r == round.end() || !g->second.ok() || !r->second.ok()) continue;
    const auto gp = pace_of(steady(g->second, phase, skip));
    const auto rp = pace_of(steady(r->second, "ref", skip));
    if (!gp || !rp) continue;
    game_fps.push_back(gp->fps);
    ref_fps.push_back(rp->fps);
    game_cpu.push_back(gp->cpu_ms_per_s);
    ref_cpu.push_back(rp->cpu_ms_per_s);
  }
  const auto gf = median(game_fps), rf = median(ref_fps), gc = median(game_cpu), rc = median(ref_cpu);
  auto per_s = [](std::optional<double> v, const char* unit) { return v ? fixed(*v, 1) + unit : std::string("-"); };
  const std::optional<bool> capped = gf ? std::optional<bool>(*gf <= 61) : std::nullopt;
  t.row({what + ": frames per second", per_s(gf, " fps"), per_s(rf, " fps"), "", "<= 61 fps", verdict(capped),
         "paced to the frame cap on the real clock"});
  targets.count(kPaced, capped, d.name + " " + what + " " + per_s(gf, " fps"));
  std::optional<bool> met;
  if (gc && rc) met = *gc <= 1.2 * *rc;
  t.row({what + ": CPU per second, all threads", per_s(gc, " ms/s"), per_s(rc, " ms/s"), ratio(gc, rc), "<= 1.2x",
         verdict(met)});
  // The same target is counted twice for each stretch, once for the frame rate and once for the
  // CPU, because its wording asks for both.
  targets.count(kPaced, met, d.name + " " + what + " CPU " + ratio(gc, rc));
}

// The game's frames of a dwell: from the scripted play when it ran, else
// from the start-up run (which holds the menu).
const Run* game_run_with(const std::map<std::string, Run>& round, const std::string& phase) {
  // The order matters: both runs can hold menu frames, and the scripted play is preferred. A run
  // that ended well but has no frames of the phase is passed over, so callers can count on at
  // least one frame.
  for (const char* name : {"game_play", "game_start"}) {
    auto it = round.find(name);
    if (it != round.end() && it->second.ok() && !it->second.frames_in(phase).empty()) return &it->second;
  }
  return nullptr;
}

// Takes the median over the frames of each round first, then the median of those over the rounds.
// One disturbed round thus weighs as a single sample, however many frames it has.
void frame_cost_rows(Table& t, Targets& targets, const Driver& d, int skip) {
  for (const std::string& phase : kDwells) {
    Sample game_cpu, ref_cpu, game_main, ref_main, game_wall, ref_wall;
    std::string drawn;
    for (const auto& round : d.rounds) {
      const Run* g = game_run_with(round, phase);
      auto rit = round.find("ref_" + phase);
      if (!g || rit == round.end() || !rit->second.ok()) continue;
      const auto gf = steady(*g, phase, skip);
      const auto rf = steady(rit->second, "ref", skip);
      if (gf.empty() || rf.empty()) continue;
      // median gives an optional; it can be dereferenced here because both frame lists were found
      // non-empty just above. The division turns microseconds into milliseconds.
      game_cpu.push_back(*median(of(gf, [](const Frame& f) { return f.process_cpu_us / 1000; })));
      ref_cpu.push_back(*median(of(rf, [](const Frame& f) { return f.process_cpu_us / 1000; })));
      game_main.push_back(*median(of(gf, [](const Frame& f) { return f.thread_cpu_us / 1000; })));
      ref_main.push_back(*median(of(rf, [](const Frame& f) { return f.thread_cpu_us / 1000; })));
      game_wall.push_back(*median(of(gf, [](const Frame& f) { return f.wall_us / 1000; })));
      ref_wall.push_back(*median(of(rf, [](const Frame& f) { return f.wall_us / 1000; })));
      // The note on what is drawn comes from one frame, the first steady one of the first usable
      // round, on the footing that a steady screen draws the same items throughout.
      if (drawn.empty()) {
        const Frame& f = *gf.front();
        drawn = std::to_string(f.images) + " img, " + std::to_string(f.texts) + " lbl, " + fixed(f.area_px / 1e6, 1) +
                " Mpx";
      }
    }
    // The play's screens count only where the play ran.
    if (game_cpu.empty() && (phase == "menu" || d.rounds.empty() || d.rounds.front().count("game_play"))) {
      t.row({"  " + phase, "-", "-", "", "<= 1.2x", verdict(std::nullopt)});
      targets.count(kFrameCpu, std::nullopt, d.name + " " + phase);
    }
    // Reached without data for a puzzle or selection screen when the first round has no scripted
    // play: the phase is then left out of both the table and the targets.
    if (game_cpu.empty()) continue;
    const auto g = median(game_cpu), r = median(ref_cpu);
    std::optional<bool> met;
    if (g && r) met = *g <= 1.2 * *r;
    targets.count(kFrameCpu, met, d.name + " " + phase + " " + ratio(g, r));
    t.row({"  " + phase, ms(g, 2), ms(r, 2), ratio(g, r), "<= 1.2x", verdict(met),
           drawn + "; main thread " + fixed(median(game_main).value_or(0), 2) + " / " +
               fixed(median(ref_main).value_or(0), 2) + " ms, wall " + fixed(median(game_wall).value_or(0), 2) + " / " +
               fixed(median(ref_wall).value_or(0), 2) + " ms"});
  }
}

constexpr double kStallMs = 8;

// A stall is the main thread's own CPU time in a frame: what the game did,
// whatever the rasteriser's threads or a loaded machine did to the wall time.
void stall_row(Table& t, Targets& targets, const Driver& d, const std::string& phase, const std::string& label) {
  Sample longest;
  int stalls = 0, frames = 0, late = 0;
  double worst_wall = 0;
  for (const Run* r : good(d, "game_play")) {
    double top = 0;
    for (const Frame* f : r->frames_in(phase)) {
      ++frames;
      const double main_ms = f->thread_cpu_us / 1000;
      if (main_ms > kStallMs) ++stalls;
      if (f->wall_us / 1000 > kFrameBudgetMs) ++late;
      // Wall time is noted only for a frame that raises this run's main-thread maximum. A frame
      // that was slow in wall time alone shows up in `late`, not in the worst wall time.
      if (main_ms > top) {
        top = main_ms;
        worst_wall = std::max(worst_wall, f->wall_us / 1000);
      }
    }
    longest.push_back(top);
  }
  const auto top = maximum(longest);
  // A good run without frames of this phase still adds a 0 to `longest`, so the test on `frames`
  // is what stops an absent phase from passing as 0 ms. The judgement uses the maximum over all
  // rounds, so a single frame above 8 ms misses the target.
  const std::optional<bool> met = frames && top ? std::optional<bool>(*top <= kStallMs) : std::nullopt;
  // Counted before the early return, so that a phase without frames is still reported to the
  // target as having no data.
  targets.count(kStall, met, d.name + " " + phase + " " + ms(top, 2));
  if (frames == 0) return;
  t.row({label, ms(top, 2), "", "", "<= 8 ms", verdict(met),
         std::to_string(stalls) + " of " + std::to_string(frames) + " frames over 8 ms on the main thread; " +
             std::to_string(late) +
             " over 16.7 ms of wall time (rasteriser and machine included); wall time of the worst frames " +
             ms(worst_wall, 2) + " at most"});
}

void play_rows(Table& t, Targets& targets, const Driver& d) {
  Sample play, erase, longest;
  int over = 0, main_busy = 0;
  for (const Run* r : good(d, "game_play")) {
    Sample round;
    for (const Frame* f : r->frames_in("play")) {
      round.push_back(f->wall_us / 1000);
      if (f->wall_us / 1000 <= kFrameBudgetMs) continue;
      ++over;
      // Over budget with the main thread itself busy for half a frame: the
      // game's own work, not the rasteriser's or a busy machine's.
      if (f->thread_cpu_us / 1000 > kFrameBudgetMs / 2) ++main_busy;
    }
    for (const Frame* f : r->frames_in("erase")) erase.push_back(f->wall_us / 1000);
    if (auto m = maximum(round)) longest.push_back(*m);
    play.insert(play.end(), round.begin(), round.end());
  }
  if (play.empty()) return;
  // The percentiles are taken over the frames of all rounds pooled together, while `top` is the
  // median of one maximum per round, so that a single bad frame in one round does not decide it.
  const auto p95 = percentile(play, 95), p99 = percentile(play, 99), top = median(longest);
  t.row({"frame time p95 in play", ms(p95, 2), "", "", "<= 8.3 ms",
         standing(p95 ? std::optional<bool>(*p95 <= kFrameBudgetMs / 2) : std::nullopt),
         "well under 16.7 ms, taken as half; p50 " + ms(percentile(play, 50), 2) + ", " + std::to_string(play.size()) +
             " frames"});
  t.row({"frame time p99 in play", ms(p99, 2), "", "", "<= 16.7 ms",
         standing(p99 ? std::optional<bool>(*p99 <= kFrameBudgetMs) : std::nullopt)});
  t.row({"longest frame in play", ms(top, 2), "", "", "<= 16.7 ms",
         standing(top ? std::optional<bool>(*top <= kFrameBudgetMs) : std::nullopt),
         "median of the rounds' longest; worst " + ms(maximum(longest), 2) + "; " + std::to_string(over) +
             " frames over 16.7 ms, " + std::to_string(main_busy) + " of them with the main thread busy > 8.3 ms"});
  stall_row(t, targets, d, "play", "longest main-thread time of a frame in play");
  stall_row(t, targets, d, "load", "longest main-thread time of a frame during loads");
  if (!erase.empty()) {
    const auto m = median(erase);
    t.row({"erase all progress: its frame", ms(m, 2), "", "", "<= 16.7 ms",
           standing(m ? std::optional<bool>(*m <= kFrameBudgetMs) : std::nullopt),
           "in the window, preferences on disk"});
  }
}

// Samples for one scene, gathered over all requests and rounds. The lists can differ in length: a
// load without a "load_start" adds to `total` but not to `pause` or `loading`.
struct LoadFigures {
  Sample total, pause, loading, longest, longest_main;
};

void load_rows(Table& t, const Driver& d) {
  std::map<std::string, LoadFigures> by_scene;
  std::vector<std::string> order;
  for (const Run* r : good(d, "game_play")) {
    // Contiguous stretches of "load" frames, one per request, in order.
    std::vector<double> longest, longest_main;
    bool in_load = false;
    for (const Frame& f : r->frames) {
      const bool load = f.phase == "load";
      // A change from another phase into "load" opens a new stretch. Its zero entry must be pushed
      // before the maxima below use back().
      if (load && !in_load) {
        longest.push_back(0);
        longest_main.push_back(0);
      }
      if (load) {
        longest.back() = std::max(longest.back(), f.wall_us / 1000);
        longest_main.back() = std::max(longest_main.back(), f.thread_cpu_us / 1000);
      }
      in_load = load;
    }
    const auto requests = r->all("load_request");
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const Milestone& q = *requests[i];
      const Milestone* start = nullptr;
      const Milestone* shown = nullptr;
      for (const Milestone& m : r->milestones) {
        // Leaves out milestones from before the request and those of other scenes. When a scene is
        // loaded twice, the second request so skips the first one's earlier marks and takes the
        // first match after itself.
        if (m.ms < q.ms || m.detail != q.detail) continue;
        if (!start && m.name == "load_start") start = &m;
        if (!shown && m.name == "scene") shown = &m;
      }
      // A load whose scene never appeared gives no figures. The index still moves on, so later
      // requests keep their own stretches of frames.
      if (!shown) continue;
      // The map sorts scenes by name; this list keeps the order in which they were first loaded,
      // and the rows follow it.
      if (by_scene.find(q.detail) == by_scene.end()) order.push_back(q.detail);
      LoadFigures& lf = by_scene[q.detail];
      lf.total.push_back(shown->ms - q.ms);
      if (start) {
        lf.pause.push_back(start->ms - q.ms);
        lf.loading.push_back(shown->ms - start->ms);
      }
      // Stretch and request are matched by position alone, so the pairing relies on each request
      // having its own stretch, with a frame of another phase between two loads.
      if (i < longest.size()) lf.longest.push_back(longest[i]);
      if (i < longest_main.size()) lf.longest_main.push_back(longest_main[i]);
    }
  }
  for (const std::string& scene : order) {
    const LoadFigures& lf = by_scene[scene];
    const auto top = median(lf.longest);
    t.row({"  " + scene + ": request to its first frame", ms(median(lf.total)), "", "", "", "",
           "the loader's pause " + ms(median(lf.pause)) + " + loading " + ms(median(lf.loading))});
    t.row({"  " + scene + ": longest frame of the load", ms(top, 2), "", "", "<= 33 ms",
           standing(top ? std::optional<bool>(*top <= 2 * kFrameBudgetMs) : std::nullopt),
           "median of the rounds; worst " + ms(maximum(lf.longest), 2) + "; its main thread " +
               ms(median(lf.longest_main), 2)});
  }
}

void memory_rows(Table& t, Targets& targets, const Driver& d) {
  Sample game, ref;
  std::string what = "play of a letter";
  for (const auto& round : d.rounds) {
    auto g = round.find("game_play");
    // Without a good play run the round falls back to the start-up run, and the label changes for
    // the whole row, not just for that round.
    if (g == round.end() || !g->second.ok()) {
      g = round.find("game_start");
      what = "start-up to the menu";
    }
    if (g == round.end() || !g->second.ok()) continue;
    long top_ref = 0;
    for (const auto& [name, run] : round)
      if (name.rfind("ref_", 0) == 0 && run.ok()) top_ref = std::max(top_ref, run.launch->maxrss_kb);
    // Zero means that no reference run of this round ended well. Skipping the round keeps `game`
    // and `ref` paired.
    if (top_ref == 0) continue;
    // The launch record holds kilobytes, so 204800 is shown as 200.0 MB.
    game.push_back(static_cast<double>(g->second.launch->maxrss_kb) / 1024.0);
    ref.push_back(static_cast<double>(top_ref) / 1024.0);
  }
  const auto g = median(game), r = median(ref);
  std::optional<bool> met;
  if (g && r) met = *g <= 2 * *r;
  targets.count(kMemory, met, d.name + " " + ratio(g, r));
  if (game.empty()) return;
  t.row({"peak resident size, " + what, g ? fixed(*g, 1) + " MB" : "-", r ? fixed(*r, 1) + " MB" : "-", ratio(g, r),
         "<= 2x", verdict(met), "reference: its largest run of the round"});
}

void logic_rows(Table& t, const std::map<std::string, double>& b) {
  const std::vector<std::string> phases = {"startup", "menu", "selection", "puzzle1", "puzzle2", "puzzle3", "puzzle4"};
  for (const std::string& p : phases) {
    auto it = b.find("logic/" + p);
    // Phases that were not benchmarked get no row. The figures are already in microseconds, as
    // read_benchmarks leaves them.
    if (it == b.end()) continue;
    auto dl = b.find("draw_list/" + p);
    t.row({"  " + p, fixed(it->second, 1) + " us", "", "", "< 50 us", standing(it->second < 50),
           dl == b.end() ? "" : "building its draw list: " + fixed(dl->second, 1) + " us more"});
  }
  if (auto e = b.find("erase_all_progress"); e != b.end())
    t.row({"erase all progress: its frame", fixed(e->second / 1000, 2) + " ms", "", "", "<= 16.7 ms",
           standing(e->second / 1000 <= kFrameBudgetMs), "headless, preferences on disk, 120 keys that change"});
  for (const char* p : {"puzzle1", "puzzle3"}) {
    auto a = b.find(std::string("scene_activation/") + p), s = b.find(std::string("scene_load_sync/") + p);
    if (a != b.end())
      t.row({std::string("switch to ") + p + "'s scene, main thread", fixed(a->second / 1000, 2) + " ms", "", "", "",
             "",
             "activation + first frame; the whole load on one thread " +
                 (s == b.end() ? std::string("-") : fixed(s->second / 1000, 2) + " ms")});
  }
}

int table(const fs::path& dir) {
  auto config = read_settings((dir / "config").string());
  // A missing setting falls back to 0: with no round count nothing is read, and with no skip every
  // frame counts as steady. A value that is not a number makes stoi throw.
  const int rounds = config.count("rounds") ? std::stoi(config["rounds"]) : 0;
  const int skip = config.count("skip") ? std::stoi(config["skip"]) : 0;
  std::vector<Driver> drivers;
  for (const char* name : {"x11", "dummy"})
    if (fs::is_directory(dir / name)) drivers.push_back(read_driver(dir, name, rounds));

  std::cout << "Lemon Drop Garden bench: " << rounds << " rounds, game and reference interleaved; "
            << "medians over the rounds unless the row says otherwise.\n";
  for (const Driver& d : drivers)
    std::cout << "  " << d.name << ": renderer " << (d.renderer.empty() ? "?" : d.renderer) << ", " << d.rounds.size()
              << " rounds read\n";
  if (config.count("cpu")) std::cout << "  machine: " << config["cpu"] << "\n";

  Table t({"figure", "game", "reference", "ratio", "target", "result", "notes"});
  // The target texts double as keys: the row functions pass the same constants to count, so a new
  // target has to be listed here as well as counted there.
  Targets targets({kFirstFrame, kInteractive, kFrameCpu, kStall, kMemory, kPaced, kSize});
  for (const Driver& d : drivers) {
    t.section("Start-up (" + d.name + ")");
    startup_rows(t, targets, d);
    if (auto delay = startup_delay(d)) {
      std::string delays = "  fixed delays the game asks for: start-up splash " + fixed(*delay, 0) + " ms";
      // front() needs at least one run, and there is one: startup_delay found its value in this
      // same set of good runs.
      const auto runs = good(d, "game_start");
      // Only the first good run is read for the loader's pause. "loader_start " is 13 characters
      // long, and what follows is printed as it stands, without parsing.
      for (const Milestone* m : runs.front()->all("delay"))
        if (m->detail.rfind("loader_start ", 0) == 0)
          delays += ", loader's pause before a load " + m->detail.substr(13) + " ms";
      t.note(delays);
    }
  }
  for (const Driver& d : drivers) {
    t.section("Splash and idle menu, paced (" + d.name + ")");
    paced_rows(t, targets, d, skip, "start", "ref_start", "splash");
    paced_rows(t, targets, d, skip, "menu", "ref_idle", "idle menu");
  }
  for (const Driver& d : drivers) {
    t.section("Frame cost: CPU time per frame, all threads, steady screens (" + d.name + ")");
    frame_cost_rows(t, targets, d, skip);
  }
  for (const Driver& d : drivers) {
    // A driver without a good scripted play gets neither the play nor the load section, and so
    // adds nothing to the stall target.
    if (good(d, "game_play").empty()) continue;
    t.section("Frame times over the scripted play of letter " + config["letter"] + " (" + d.name +
              "; busy time, pooled over rounds)");
    play_rows(t, targets, d);
    t.section("Scene loads (" + d.name + ")");
    load_rows(t, d);
  }
  for (const Driver& d : drivers) {
    t.section("Memory (" + d.name + ")");
    memory_rows(t, targets, d);
  }
  const auto benchmarks = read_benchmarks(dir / "logic.json");
  if (!benchmarks.empty()) {
    t.section("Headless logic per frame, no drawing (logic_bench, median of repetitions)");
    logic_rows(t, benchmarks);
  }
  if (config.count("binary") && config.count("content")) {
    std::error_code ec;
    const double bin = static_cast<double>(fs::file_size(config["binary"], ec)) / 1e6;
    const double content = static_cast<double>(tree_bytes(config["content"])) / 1e6;
    t.section("Size");
    t.row({"release binary + cooked content", fixed(bin + content, 1) + " MB", "", "", "< 25 MB",
           verdict(bin + content < 25), "binary " + fixed(bin, 1) + " MB, content " + fixed(content, 1) + " MB"});
    // The target is judged only when both parts have a size above zero; an empty content tree
    // would otherwise make the total look small.
    targets.count(kSize, bin > 0 && content > 0 ? std::optional<bool>(bin + content < 25) : std::nullopt,
                  fixed(bin + content, 1) + " MB");
  }
  t.print(std::cout);
  std::cout << "\nTargets (every figure that counts for one, in this run):\n";
  targets.print(std::cout);
  const bool met = targets.all_met();
  std::cout << (met ? "every target met\n" : "a target is NOT MET\n");
  // The exit status carries the result to a calling script: 0 when every target is met, 1 when
  // not. main returns 2 for a wrong command line, so the two failures can be told apart.
  return met ? 0 : 1;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "table") return bench::table(args[1]);
  std::cerr << "usage: bench_report table RESULTS_DIR\n";
  return 2;
}
