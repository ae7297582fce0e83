/*
 * Workers draw job numbers from one shared counter until it runs out or a job fails. The caller
 * blocks until all of them have finished.
 */
#include "tools/cooker/audio/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cooker {

void run_parallel(std::size_t count, const std::function<void(std::size_t)>& job, unsigned workers) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  // A count of 0 gives 0 workers; work() then runs on the calling thread and returns at once.
  workers = static_cast<unsigned>(std::min<std::size_t>(workers, count));
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::size_t failed_index = count;
  std::exception_ptr failure;

  auto work = [&] {
    for (;;) {
      if (failed.load()) return;
      std::size_t i = next.fetch_add(1);
      if (i >= count) return;
      try {
        job(i);
      } catch (...) {
        std::lock_guard lock(mutex);
        // Jobs already running may still fail after the first failure, so a later exception
        // replaces the stored one if its number is lower.
        if (i < failed_index) {
          failed_index = i;
          failure = std::current_exception();
        }
        failed.store(true);
      }
    }
  };
  if (workers <= 1) {
    work();
  } else {
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
    for (auto& t : threads) t.join();
  }
  // Every worker has been joined by now, so failure can be read without the mutex.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace cooker
