#pragma once
// One worker thread that runs a job for each id pushed to it, in order, off
// the main thread. An id already waiting is not queued twice. Destroying the
// queue drops what has not started and waits for the job in progress.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/stoppable_thread.h"

namespace engine {

class DecodeQueue {
 public:
  using Job = std::function<void(const std::string& id)>;

  explicit DecodeQueue(Job job);
  ~DecodeQueue();
  DecodeQueue(const DecodeQueue&) = delete;
  DecodeQueue& operator=(const DecodeQueue&) = delete;

  void push(std::string_view id);
  // Ids queued or in progress.
  std::size_t pending() const;
  // Blocks until nothing is queued or in progress (tests and tools).
  void wait_idle() const;

 private:
  void run(StopToken stop);

  Job job_;
  mutable std::mutex mutex_;
  mutable std::condition_variable_any changed_;
  std::deque<std::string> queue_;
  std::set<std::string, std::less<>> queued_;
  std::size_t running_ = 0;
  StoppableThread thread_;  // last: started once the rest exists, joined first
};

}  // namespace engine
