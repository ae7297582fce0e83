/*
 * Turns the text files of one run into a Run and answers lookups on it. read_run passes the same
 * Run to three readers, each filling its own member from its own file, so a file that cannot be
 * opened leaves only that member empty. The lookups scan in file order and return pointers into
 * the Run's vectors, valid only while the Run lives and those vectors are not changed.
 */
#include "bench/report/run_files.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/frame_log.h"

namespace bench {

const Milestone* Run::find(const std::string& name, const std::string& detail) const {
  for (const Milestone& m : milestones)
    if (m.name == name && (detail.empty() || m.detail == detail)) return &m;
  return nullptr;
}

std::vector<const Milestone*> Run::all(const std::string& name) const {
  std::vector<const Milestone*> out;
  for (const Milestone& m : milestones)
    if (m.name == name) out.push_back(&m);
  return out;
}

std::optional<double> Run::since_exec(const std::string& name, const std::string& detail) const {
  const Milestone* m = find(name, detail);
  // Without a launch line there is no start to subtract, so the result is empty. With exec_ms
  // 1000.25, a milestone at 1234.5 gives 234.25.
  if (!m || !launch) return std::nullopt;
  return m->ms - launch->exec_ms;
}

std::vector<const Frame*> Run::frames_in(const std::string& phase) const {
  std::vector<const Frame*> out;
  for (const Frame& f : frames)
    if (f.phase == phase) out.push_back(&f);
  return out;
}

namespace {

void read_milestones(const std::string& path, Run& run) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Searching back from position 0 can match only at the start of the line, so other log output
    // is skipped.
    if (line.rfind("timing ", 0) != 0) continue;
    std::istringstream words(line.substr(7));
    Milestone m;
    if (!(words >> m.name >> m.ms)) continue;
    // The detail is the rest of the line after the blanks, so it may contain spaces; it stays
    // empty when nothing follows the number.
    std::getline(words >> std::ws, m.detail);
    run.milestones.push_back(std::move(m));
  }
}

void read_launch(const std::string& path, Run& run) {
  std::ifstream in(path);
  std::string word;
  if (!(in >> word) || word != "launch") return;
  Launch l;
  while (in >> word) {
    const auto eq = word.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = word.substr(0, eq);
    const double value = std::stod(word.substr(eq + 1));
    if (key == "exec_ms")
      l.exec_ms = value;
    else if (key == "exit")
      l.exit = static_cast<int>(value);
    else if (key == "maxrss_kb")
      l.maxrss_kb = static_cast<long>(value);
    else if (key == "user_ms")
      l.user_ms = value;
    else if (key == "sys_ms")
      l.sys_ms = value;
    else if (key == "wall_ms")
      l.wall_ms = value;
  }
  // Reached only after the leading "launch" word. Keys that were absent keep their defaults, and
  // an exit of -1 keeps ok() false.
  run.launch = l;
}

void read_frames(const std::string& path, Run& run) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return;
  // Cells are taken by position below, so the header must match exactly or values would land in
  // the wrong fields.
  if (line != app::kFrameLogHeader) {
    std::cerr << "bench_report: " << path << " is not a frame log of this version; left out\n";
    return;
  }
  while (std::getline(in, line)) {
    std::istringstream cols(line);
    Frame f;
    std::string cell;
    std::vector<std::string> c;
    while (std::getline(cols, cell, '\t')) c.push_back(cell);
    if (c.size() < 10) continue;
    f.index = std::stoll(c[0]);
    f.end_ms = std::stod(c[1]);
    f.scene = std::stoi(c[2]);
    f.phase = c[3];
    f.wall_us = std::stod(c[4]);
    f.thread_cpu_us = std::stod(c[5]);
    f.process_cpu_us = std::stod(c[6]);
    f.images = std::stoi(c[7]);
    f.texts = std::stoi(c[8]);
    f.area_px = std::stod(c[9]);
    run.frames.push_back(std::move(f));
  }
}

}  // namespace

Run read_run(const std::string& base) {
  Run run;
  read_milestones(base + ".err", run);
  read_launch(base + ".launch", run);
  read_frames(base + ".frames", run);
  return run;
}

std::map<std::string, std::string> read_settings(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    // Splitting at the first space lets a value contain spaces; a repeated key keeps its last
    // value.
    out[line.substr(0, space)] = line.substr(space + 1);
  }
  return out;
}

}  // namespace bench
