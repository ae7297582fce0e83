#pragma once
// A list of argument-less notifications that other code can subscribe to and
// unsubscribe from. Raising it with nobody subscribed does nothing.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace game {

class Notifications {
 public:
  using Id = std::size_t;

  Id subscribe(std::function<void()> fn) {
    entries_.push_back({++last_id_, std::move(fn)});
    return last_id_;
  }
  void unsubscribe(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  bool empty() const { return entries_.empty(); }
  // Calls every subscriber in subscription order. A copy is walked, so a
  // subscriber may unsubscribe (itself or others) while it runs.
  void raise() const {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (e.fn) e.fn();
  }

 private:
  struct Entry {
    Id id;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
  Id last_id_ = 0;
};

}  // namespace game
