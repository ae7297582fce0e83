#pragma once
// A thread that asks its function to stop and joins when destroyed. The
// standard one where the library has it; the browser build's library does
// not yet, so a small equivalent stands in for it there.
#include <version>

#if defined(__cpp_lib_jthread)
#include <stop_token>
#include <thread>

namespace engine {
using StopToken = std::stop_token;
using StoppableThread = std::jthread;
}  // namespace engine

#else
#include <atomic>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

class StopToken {
 public:
  StopToken() = default;
  explicit StopToken(std::shared_ptr<std::atomic<bool> > flag) : flag_(std::move(flag)) {}
  bool stop_requested() const noexcept { return flag_ && flag_->load(std::memory_order_acquire); }

 private:
  std::shared_ptr<std::atomic<bool> > flag_;
};

class StoppableThread {
 public:
  StoppableThread() = default;
  template <class F, class... Args>
  explicit StoppableThread(F&& f, Args&&... args) : flag_(std::make_shared<std::atomic<bool> >(false)) {
    if constexpr (std::is_invocable_v<std::decay_t<F>, StopToken, std::decay_t<Args>...>) {
      thread_ = std::thread(std::forward<F>(f), StopToken(flag_), std::forward<Args>(args)...);
    } else {
      thread_ = std::thread(std::forward<F>(f), std::forward<Args>(args)...);
    }
  }
  StoppableThread(StoppableThread&&) noexcept = default;
  StoppableThread& operator=(StoppableThread&& o) noexcept {
    if (this != &o) {
      finish();
      thread_ = std::move(o.thread_);
      flag_ = std::move(o.flag_);
    }
    return *this;
  }
  ~StoppableThread() { finish(); }

  bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }
  void detach() { thread_.detach(); }
  bool request_stop() noexcept {
    if (!flag_) return false;
    return !flag_->exchange(true, std::memory_order_acq_rel);
  }
  StopToken get_stop_token() const noexcept { return StopToken(flag_); }

 private:
  void finish() {
    if (thread_.joinable()) {
      request_stop();
      thread_.join();
    }
  }
  std::thread thread_;
  std::shared_ptr<std::atomic<bool> > flag_;
};

}  // namespace engine
#endif
