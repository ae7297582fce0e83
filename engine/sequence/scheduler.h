#pragma once
// Scheduled calls: a component's own operation called by name after a delay
// in game time. Calls are keyed by owner and name so they can be cancelled.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Scheduler {
 public:
  void add(HandleId owner, std::string_view name, double due_time);
  // Removes every pending call of that name on that owner; nothing else.
  void cancel(HandleId owner, std::string_view name);
  void cancel_all(HandleId owner);
  bool pending(HandleId owner, std::string_view name) const;
  std::size_t size() const { return calls_.size(); }
  // Runs the calls due at `now`, earliest first, ties in the order they were
  // made. Calls made while running wait for a later frame.
  void run_due(double now);

 private:
  struct Call {
    HandleId owner;
    std::string name;
    double due;
    std::uint64_t order;
  };
  std::vector<Call> calls_;
  std::uint64_t next_order_ = 0;
};

}  // namespace engine
