/*
 * Holds at most one waiting job in next_. hand() stores it and wakes run(), which takes it out and
 * passes it to write(), and the result goes into report_ and on_disk_. The mutex guards this
 * shared state but is released while contents are built and written, so a newer job can be handed
 * over meanwhile.
 */
#include "engine/platform/coalescing_writer.h"

#include <exception>
#include <utility>

namespace engine {

CoalescingWriter::CoalescingWriter(std::filesystem::path file, WriteFn write, bool own_thread)
    : file_(std::move(file)), write_(std::move(write)) {
  // Started in the body, when all the members that run() uses have been initialised.
  if (own_thread) thread_ = std::thread([this] { run(); });
}

CoalescingWriter::~CoalescingWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so the thread cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void CoalescingWriter::hand(std::uint64_t version, std::function<std::string()> make) {
  std::unique_lock<std::mutex> lock(mutex_);
  Job job{version, std::move(make)};
  if (!thread_.joinable()) {
    write(job, lock);
    return;
  }
  next_ = std::move(job);
  lock.unlock();
  wake_.notify_one();
}

void CoalescingWriter::wait_until_idle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !next_ && !writing_; });
}

CoalescingWriter::Report CoalescingWriter::take_report() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(report_, Report{});
}

std::uint64_t CoalescingWriter::version_on_disk() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return on_disk_;
}

void CoalescingWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Stopping still writes what was handed: quitting waits for it.
    wake_.wait(lock, [this] { return next_ || stopping_; });
    // Awake with no job means stopping_ is set.
    if (!next_) return;
    Job job = std::move(*next_);
    next_.reset();
    write(job, lock);
    if (!next_) idle_.notify_all();
  }
}

// Called and returning with the lock held; the write itself runs without it.
void CoalescingWriter::write(Job& job, std::unique_lock<std::mutex>& lock) {
  writing_ = true;
  lock.unlock();
  std::string error;
  bool ok = false;
  try {
    ok = write_(file_, job.make(), error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  lock.lock();
  writing_ = false;
  ++report_.attempts;
  report_.last_ok = ok;
  if (ok) {
    // A failed write leaves the older version number in place.
    on_disk_ = job.version;
  } else if (report_.first_failure.empty()) {
    report_.first_failure = error.empty() ? "the write failed" : error;
  }
}

}  // namespace engine
