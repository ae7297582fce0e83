#pragma once
// A forked child that runs a function and talks to its parent through pipes.
// The checks here kill children, limit their file sizes and drop their
// rights, so each case runs apart from the process that judges it.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/durable_file.h"

namespace durability {

// The engine's own: everything, retrying short writes; false when the pipe broke.
using engine::write_all;

class ChildProcess {
 public:
  // The body writes its report to `out` and may read the parent's word from `in`.
  // It never returns: the child leaves with _exit, so nothing of the parent's
  // (buffers, the test's own clean-up) runs twice.
  using Body = std::function<void(int out, int in)>;

  explicit ChildProcess(const Body& body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }

  // What the child wrote within `seconds` (or until it closed the pipe).
  std::string read_for(double seconds);
  // Everything the child writes until it ends.
  std::string read_to_end();
  void tell(std::string_view word);
  void kill_now();
  // The wait status; after this the child is gone.
  int wait();

 private:
  pid_t pid_ = -1;
  int from_child_ = -1;
  int to_child_ = -1;
  bool reaped_ = false;
};

// Complete lines only: a child killed mid-write leaves a cut last line.
std::vector<std::string> complete_lines(const std::string& text);

}  // namespace durability
