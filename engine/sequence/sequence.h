#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Board::opening() {
//     play_instruction();
//     co_await wait_seconds(clip_length);
//     co_await end_of_frame();
//     ...
//   }
//   start_sequence(opening());
//
// The first step runs at once, inside the caller. A sequence ends when its
// owner is destroyed; after every wait it resumes only if the owner lives.
#include <exception>
#include <utility>
#include "engine/core/coroutine.h"

namespace engine {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

struct SequencePromise;

class Sequence {
 public:
  using promise_type = SequencePromise;
  using Handle = std::coroutine_handle<SequencePromise>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

struct SequencePromise {
  WaitKind wait = WaitKind::None;
  double wake_time = 0;  // for Seconds, in game time; filled when the wait begins
  float seconds = 0;

  Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { std::terminate(); }
};

struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
    h.promise().wake_time = -1;  // the runner fixes it from its clock
  }
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time (zero or less: until the next frame).
inline WaitAwaiter wait_seconds(float seconds) { return {WaitKind::Seconds, seconds}; }
inline WaitAwaiter next_frame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame}; }

}  // namespace engine
