#include "engine/sequence/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

void Scheduler::add(HandleId owner, std::string_view name, double due_time) {
  calls_.push_back({owner, std::string(name), due_time, next_order_++});
}

void Scheduler::cancel(HandleId owner, std::string_view name) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void Scheduler::cancel_all(HandleId owner) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
}

bool Scheduler::pending(HandleId owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void Scheduler::run_due(double now) {
  // A small tolerance: float frame lengths should not push a call a frame late.
  constexpr double kEpsilon = 1e-6;
  const std::uint64_t made_before = next_order_;
  for (;;) {
    auto best = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
      if (it->order >= made_before || it->due > now + kEpsilon) continue;
      if (best == calls_.end() || it->due < best->due || (it->due == best->due && it->order < best->order)) best = it;
    }
    if (best == calls_.end()) return;
    Call call = std::move(*best);
    calls_.erase(best);
    auto* owner = static_cast<Component*>(HandleTable::instance().find(call.owner));
    // A call whose owner is gone is dropped; a hidden or disabled owner still gets it.
    if (owner && !owner->destroyed()) owner->call(call.name);
  }
}

}  // namespace engine
