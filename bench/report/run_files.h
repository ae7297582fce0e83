#pragma once
// What one timed run left behind, read back: its "timing" lines (stderr),
// the launcher's line (start, exit, resources) and its frame log.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Milestone {
  std::string name;
  double ms = 0;
  std::string detail;
};

struct Frame {
  long long index = 0;
  double end_ms = 0;
  int scene = 0;
  std::string phase;
  double wall_us = 0, thread_cpu_us = 0, process_cpu_us = 0;
  int images = 0, texts = 0;
  double area_px = 0;
};

struct Launch {
  double exec_ms = 0;
  int exit = -1;
  long maxrss_kb = 0;
  double user_ms = 0, sys_ms = 0, wall_ms = 0;
};

struct Run {
  std::vector<Milestone> milestones;
  std::optional<Launch> launch;
  std::vector<Frame> frames;
  bool ok() const { return launch && launch->exit == 0; }

  // The first milestone of that name (and detail, when given).
  const Milestone* find(const std::string& name, const std::string& detail = {}) const;
  std::vector<const Milestone*> all(const std::string& name) const;
  // From exec to the milestone, in ms.
  std::optional<double> since_exec(const std::string& name, const std::string& detail = {}) const;
  std::vector<const Frame*> frames_in(const std::string& phase) const;
};

// Reads BASE.err, BASE.launch and BASE.frames; missing files leave parts empty.
Run read_run(const std::string& base);

// Lines "key value" of a small settings file.
std::map<std::string, std::string> read_settings(const std::string& path);

}  // namespace bench
