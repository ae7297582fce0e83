#pragma once
// Holds a scene's loading thread before each asset until the test lets it
// go: one asset at a time, or all at once. Install `pass` as the scene
// list's preload hook. Shut when made.
#include <condition_variable>
#include <mutex>

namespace test_support {

class LoadGate {
 public:
  void pass() {  // on the loading thread
    std::unique_lock lock(mutex_);
    ++arrived_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return open_ || permits_ > 0; });
    if (!open_) --permits_;
  }
  // Waits until `n` assets in all have reached the gate.
  void wait_for_arrivals(int n) {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return arrived_ >= n; });
  }
  void let_one_through() {
    std::lock_guard lock(mutex_);
    ++permits_;
    cv_.notify_all();
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }
  void shut() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int arrived_ = 0;
  int permits_ = 0;
  bool open_ = false;
};

// Opens the gate when the test ends, so that a failed check never leaves the
// loading thread waiting while the scene list joins it.
struct OpenOnExit {
  LoadGate& gate;
  ~OpenOnExit() { gate.open(); }
};

}  // namespace test_support
