// A child plays frames on the real engine, each frame a run of preference
// changes the way the game makes them, and tells its parent what it changed,
// when each frame ends (its state is handed to the writer) and which frame's
// state the file is known to hold. The writes run behind the frames, so
// several frames may be waiting, and a frame whose state a newer one
// replaced before its write began is never written. The parent kills the
// child with SIGKILL at a random moment and reopens the store: the file must
// hold the values after the last frame known written or after a later one,
// never a mix of two and never an older one.
#include <sys/wait.h>

#include <climits>
#include <csignal>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/engine.h"
#include "engine/platform/durable_file.h"
#include "tests/durability/child_process.h"
#include "tests/durability/save_checks.h"
#include "tests/support/temp_folder.h"

namespace durability {
namespace {

namespace fs = std::filesystem;

const int kSettingsKey = kProgressKeys;  // Language, bgSoundOff, sound_off, rated
const int kFramesKey = kProgressKeys + 4;
const int kArabicKey = kProgressKeys + 5;

// One change: a key index and its value, or delete_all when key < 0.
struct Change {
  int key;
  int value;
};

std::vector<Change> make_frame(std::mt19937& rng, int frame) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<Change> changes;
  const int kind = pick(100);
  if (kind < 50) {
    changes.push_back({pick(kProgressKeys), 1 + pick(4)});  // a letter's puzzle done
  } else if (kind < 65) {
    for (int i = 0, n = 1 + pick(3); i < n; ++i) changes.push_back({kSettingsKey + pick(4), pick(2)});
  } else if (kind < 80) {
    for (int k = 0; k < kProgressKeys; ++k) changes.push_back({k, 0});  // erasing all progress
  } else if (kind < 93) {
    for (int k = 0; k < kProgressKeys; ++k) changes.push_back({k, 1 + pick(4)});
  } else if (kind < 98) {
    const int edges[] = {INT_MIN, INT_MAX, -1, static_cast<int>(rng())};
    changes.push_back({kArabicKey, edges[pick(4)]});
  } else {
    changes.push_back({-1, 0});
  }
  // Every frame leaves its own number, so each frame's file is unlike any other.
  changes.push_back({kFramesKey, frame});
  return changes;
}

[[noreturn]] void play(const fs::path& folder, std::uint32_t seed, int out) {
  engine::log().set_echo(false);
  std::mt19937 rng(seed);
  engine::EngineOptions options;
  options.preferences_folder = folder.string();
  engine::Engine engine(std::move(options));
  engine::Preferences& prefs = engine.prefs();
  const std::vector<std::string>& keys = game_keys();
  // The frame whose state each handed version is; those before frame 1 are the file at the start.
  std::vector<int> frame_of_version(static_cast<std::size_t>(prefs.version()) + 1, 0);
  for (int frame = 1;; ++frame) {
    std::string report;
    for (const Change& c : make_frame(rng, frame)) {
      if (c.key < 0) {
        prefs.delete_all();
        report += "d\n";
      } else {
        prefs.set_int(keys[static_cast<std::size_t>(c.key)], c.value);
        report += "s " + std::to_string(c.key) + " " + std::to_string(c.value) + "\n";
      }
    }
    report += "flush " + std::to_string(frame) + "\n";
    if (!write_all(out, report)) ::_exit(4);
    engine.step();  // the frame ends handing its state to the writer
    frame_of_version.resize(static_cast<std::size_t>(prefs.version()) + 1, frame);
    const int written = frame_of_version[static_cast<std::size_t>(prefs.version_on_disk())];
    if (!write_all(out, "done " + std::to_string(written) + "\n")) ::_exit(4);
  }
}

// The files the child's report says could be on disk: states[k] after frame k.
struct Replay {
  std::vector<Values> states;
  int flushing = 0;  // the last frame that had begun to end
  int done = 0;      // the last frame the file was known to hold
  bool well_formed = true;
};

Replay replay(const Values& start, const std::string& report) {
  Replay r;
  r.states.push_back(start);
  Values current = start;
  const std::vector<std::string>& keys = game_keys();
  for (const std::string& line : complete_lines(report)) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "s") {
      int key = -1, value = 0;
      in >> key >> value;
      if (key < 0 || key >= static_cast<int>(keys.size()))
        r.well_formed = false;
      else
        current[keys[static_cast<std::size_t>(key)]] = value;
    } else if (verb == "d") {
      current.clear();
    } else if (verb == "flush") {
      in >> r.flushing;
      r.states.push_back(current);
      if (r.flushing != static_cast<int>(r.states.size()) - 1) r.well_formed = false;
    } else if (verb == "done") {
      const int before = r.done;
      in >> r.done;
      if (r.done < before || r.done > r.flushing) r.well_formed = false;
    } else {
      r.well_formed = false;
    }
  }
  return r;
}

// Each key holds its value before or after the interrupted write (absent counts as a value).
bool each_key_before_or_after(const Values& disk, const Values& before, const Values& after) {
  auto at = [](const Values& v, const std::string& k) -> std::optional<int> {
    auto it = v.find(k);
    return it == v.end() ? std::nullopt : std::optional<int>(it->second);
  };
  Values all = before;
  all.insert(after.begin(), after.end());
  all.insert(disk.begin(), disk.end());
  for (const auto& [key, unused] : all) {
    std::optional<int> d = at(disk, key);
    if (d != at(before, key) && d != at(after, key)) return false;
  }
  return true;
}

enum class Verdict { kept_before, kept_after, kept_between, torn, loss, garbage };

Verdict judge(const Replay& r, const Values& disk) {
  const Values& before = r.states[static_cast<std::size_t>(r.done)];
  const Values& after = r.states[static_cast<std::size_t>(r.flushing)];
  if (disk == before) return Verdict::kept_before;
  if (disk == after) return Verdict::kept_after;  // `after` is `before` unless writes were waiting
  for (int k = r.done + 1; k < r.flushing; ++k)
    if (disk == r.states[static_cast<std::size_t>(k)]) return Verdict::kept_between;
  if (each_key_before_or_after(disk, before, after)) return Verdict::torn;
  for (int k = 0; k < r.done; ++k)
    if (disk == r.states[static_cast<std::size_t>(k)]) return Verdict::loss;
  return Verdict::garbage;
}

// Reopens the store as the game would. True when it opened cleanly, with nothing set aside.
bool reopen(const fs::path& folder, Values& disk, std::string& problem) {
  engine::Log log(false);
  disk = engine::Preferences::open(folder, log).snapshot();
  bool clean = log.lines().empty();
  if (!clean) problem = log.lines()[0].text;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find("damaged") == std::string::npos) continue;
    // Each trial is judged on its own: a damaged file would otherwise count again.
    fs::remove(entry.path());
    if (clean) problem = "a file was set aside";
    clean = false;
  }
  return clean;
}

struct Figures {
  int trials = 0, frames = 0, mid_write = 0, kept_before = 0, kept_after = 0, kept_between = 0;
  int losses = 0, garbage = 0, torn = 0, damaged = 0, temporaries = 0;
};

}  // namespace

void run_kill_trials(int trials, std::uint32_t seed, int max_delay_us, Checks& checks) {
  test_support::TempFolder root;
  const fs::path folder = root.path() / "saves";
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(0, max_delay_us);
  Figures f;
  Values start;
  for (int trial = 0; trial < trials; ++trial) {
    const std::uint32_t child_seed = static_cast<std::uint32_t>(rng());
    const double delay = delay_us(rng) / 1e6;
    const std::string where = "trial " + std::to_string(trial) + " (seed " + std::to_string(child_seed) + ")";
    ChildProcess child([&](int out, int) { play(folder, child_seed, out); });
    if (!child.started()) {
      checks.expect(false, where + ": could not start the child");
      return;
    }
    std::string report = child.read_for(delay);
    child.kill_now();
    const int status = child.wait();
    report += child.read_to_end();
    ++f.trials;
    checks.expect(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, where + ": the child ended before it was killed");

    const Replay r = replay(start, report);
    checks.expect(r.well_formed, where + ": the child's report makes no sense");
    f.frames += r.done;
    const bool in_flight = r.flushing > r.done;
    f.mid_write += in_flight;
    if (fs::exists(engine::durable_temp_path(folder / engine::Preferences::file_name))) ++f.temporaries;

    Values disk;
    std::string problem;
    if (!reopen(folder, disk, problem)) {
      ++f.damaged;
      checks.expect(false, where + ": reopening found a damaged store: " + problem);
    } else {
      switch (judge(r, disk)) {
        case Verdict::kept_before:
          f.kept_before += in_flight;
          break;
        case Verdict::kept_after:
          ++f.kept_after;
          break;
        case Verdict::kept_between:
          ++f.kept_between;
          break;
        case Verdict::torn:
          ++f.torn;
          checks.expect(false, where + ": the file mixes two frames");
          break;
        case Verdict::loss:
          ++f.losses;
          checks.expect(false, where + ": a finished frame's values were lost");
          break;
        case Verdict::garbage:
          ++f.garbage;
          checks.expect(false, where + ": the file holds values never written");
          break;
      }
    }
    start = disk;
  }
  std::cout << "kill trials: trials " << f.trials << ", frames written " << f.frames << ", killed during a write "
            << f.mid_write << " (kept the frame before " << f.kept_before << ", the newest frame " << f.kept_after
            << ", a frame between " << f.kept_between << "), killed between writes " << f.trials - f.mid_write
            << ", temporaries left " << f.temporaries << " (removed on reopening); losses " << f.losses << ", garbage "
            << f.garbage << ", torn " << f.torn << ", damaged " << f.damaged << "\n";
  // Kills that never land in a write would prove nothing.
  checks.expect(f.trials < 20 || f.mid_write * 10 >= f.trials, "too few kills landed during a write");
}

}  // namespace durability
