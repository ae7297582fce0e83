/*
 * Records callback order as plain text, so a test can give several components one journal and
 * compare the sequence they ran in. Each callback adds a "label:event" line, and the journal
 * answers by exact match.
 */
#pragma once
// A component that writes every callback it gets into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::testing {

struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  bool has(const std::string& s) const {
    for (auto& l : lines)
      if (l == s) return true;
    return false;
  }
  int count(const std::string& s) const {
    int n = 0;
    for (auto& l : lines) n += l == s;
    return n;
  }
};

class Recorder : public Component {
 public:
  Journal* journal = nullptr;
  std::string label = "r";
  std::function<void(Recorder&)> on_update_fn;

  void awake() override { log("awake"); }
  void on_enable() override { log("enable"); }
  void start() override { log("start"); }
  void update() override {
    log("update");
    // Runs after the entry is written, so "r:update" comes before whatever the function journals
    // itself.
    if (on_update_fn) on_update_fn(*this);
  }
  void late_update() override { log("late"); }
  void fixed_update() override { log("fixed"); }
  void on_disable() override { log("disable"); }
  void on_destroy() override { log("destroy"); }
  void log(const std::string& what) {
    // Without a journal the entry is dropped. The pointer isn't owned, so the journal must outlive
    // the callbacks.
    if (journal) journal->add(label + ":" + what);
  }
};

}  // namespace engine::testing
