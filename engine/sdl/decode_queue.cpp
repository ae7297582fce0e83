/*
 * Passes ids from callers to one worker thread through a deque and a set guarded by one mutex. The
 * worker releases the lock while a job runs, so push never waits for decoding. One condition
 * variable serves both the worker and wait_idle, hence notify_all throughout.
 */
#include "engine/sdl/decode_queue.h"

namespace engine {

DecodeQueue::DecodeQueue(Job job) : job_(std::move(job)), thread_([this](StopToken stop) { run(stop); }) {}

DecodeQueue::~DecodeQueue() {
  {
    // Under the lock: the worker sees the request either before it waits or when woken.
    std::lock_guard lock(mutex_);
    thread_.request_stop();
  }
  changed_.notify_all();
}

void DecodeQueue::push(std::string_view id) {
  {
    std::lock_guard lock(mutex_);
    if (!queued_.emplace(id).second) return;
    queue_.emplace_back(id);
  }
  changed_.notify_all();
}

std::size_t DecodeQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_;
}

void DecodeQueue::wait_idle() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && running_ == 0; });
}

void DecodeQueue::run(StopToken stop) {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stop.stop_requested() || !queue_.empty(); });
    if (stop.stop_requested()) return;
    std::string id = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    job_(id);
    lock.lock();
    // The id leaves the set only after its job, so pushing it while it runs adds nothing either.
    queued_.erase(id);
    --running_;
    changed_.notify_all();
  }
}

}  // namespace engine
