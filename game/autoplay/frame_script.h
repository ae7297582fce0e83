#pragma once
// A script that plays the game one frame at a time, written as straight-line
// code: a FrameTask is a coroutine that does a frame's work (queues input,
// looks at the world), then `co_await script_frame()` until the loop has run
// that frame. Tasks call tasks with `co_await`, so "drag this piece" or "wait
// until that button shows" are small functions of their own. Whatever loop
// steps the engine (window, headless, a benchmark) resumes the script once
// before each frame through a FrameScript.
#include <exception>
#include <utility>
#include "engine/core/coroutine.h"

namespace game::autoplay {

class FrameScript;

class FrameTask {
 public:
  struct promise_type {
    FrameScript* script = nullptr;
    std::coroutine_handle<> parent;  // resumed when this task returns

    FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
    // Lazy: a task starts when it is awaited or handed to a FrameScript.
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct ToParent {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
          std::coroutine_handle<> p = h.promise().parent;
          return p ? p : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return ToParent{};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask(FrameTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  FrameTask& operator=(FrameTask&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask() {
    if (handle_) handle_.destroy();
  }

  bool done() const { return !handle_ || handle_.done(); }

  // `co_await task`: runs the task inside this one until it returns.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept {
    handle_.promise().script = caller.promise().script;
    handle_.promise().parent = caller;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  friend class FrameScript;
  explicit FrameTask(Handle h) : handle_(h) {}
  Handle handle_;
};

// Drives one root task: each resume runs it up to its next frame wait.
class FrameScript {
 public:
  explicit FrameScript(FrameTask root) : root_(std::move(root)) {
    if (!root_.done()) {
      root_.handle_.promise().script = this;
      waiting_ = root_.handle_;
    }
  }
  FrameScript(const FrameScript&) = delete;
  FrameScript& operator=(const FrameScript&) = delete;

  // Before a frame: the script's work for that frame.
  void resume() {
    if (!waiting_) return;
    std::coroutine_handle<> h = std::exchange(waiting_, {});
    h.resume();
  }
  bool done() const { return !waiting_; }

 private:
  friend struct ScriptFrame;
  FrameTask root_;
  std::coroutine_handle<> waiting_;  // the innermost task, parked until the next frame
};

// `co_await script_frame()`: lets the loop run one frame.
struct ScriptFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) noexcept { h.promise().script->waiting_ = h; }
  void await_resume() const noexcept {}
};
inline ScriptFrame script_frame() { return {}; }

}  // namespace game::autoplay
