#include "engine/sequence/sequence_runner.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

namespace {
bool owner_alive(HandleId owner) {
  auto* c = static_cast<Component*>(HandleTable::instance().find(owner));
  return c && !c->destroyed();
}
}  // namespace

SequenceRunner::~SequenceRunner() {
  for (auto& e : entries_) e.handle.destroy();
}

void SequenceRunner::schedule(Entry& e, double now) {
  auto& p = e.handle.promise();
  e.frame_started = frame_;
  e.order = next_order_++;
  if (p.wait == WaitKind::Seconds) {
    if (p.seconds <= 0)
      p.wait = WaitKind::NextFrame;
    else
      p.wake_time = now + p.seconds;
  }
}

void SequenceRunner::adopt(HandleId owner, Sequence sequence, double now) {
  if (sequence.done()) return;
  Entry e{owner, sequence.release(), 0, 0};
  schedule(e, now);
  entries_.push_back(e);
}

void SequenceRunner::resume_matching(double now, bool end_of_frame) {
  // Only sequences that were waiting when this pass began; a sequence that
  // waits again while being resumed is looked at on a later pass.
  const std::uint64_t snapshot = next_order_;
  constexpr double kEpsilon = 1e-6;  // float frame lengths must not make a wake-up a frame late
  std::vector<std::uint64_t> due;
  for (auto& e : entries_) {
    if (e.order >= snapshot) continue;
    auto& p = e.handle.promise();
    bool ready = false;
    if (end_of_frame)
      ready = p.wait == WaitKind::EndOfFrame;
    else if (p.wait == WaitKind::Seconds)
      ready = p.wake_time <= now + kEpsilon;
    else if (p.wait == WaitKind::NextFrame)
      ready = e.frame_started < frame_;
    if (ready) due.push_back(e.order);
  }
  std::sort(due.begin(), due.end());
  for (std::uint64_t order : due) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.order == order; });
    if (it == entries_.end()) continue;  // stopped meanwhile
    Entry e = *it;
    entries_.erase(it);
    if (!owner_alive(e.owner)) {
      e.handle.destroy();
      continue;
    }
    ++running_;
    e.handle.resume();
    --running_;
    if (e.handle.done() || !owner_alive(e.owner)) {
      e.handle.destroy();
      continue;
    }
    schedule(e, now);
    entries_.push_back(e);
  }
}

void SequenceRunner::run_timed(double now) { resume_matching(now, false); }

void SequenceRunner::run_end_of_frame(double now) { resume_matching(now, true); }

void SequenceRunner::stop_all(HandleId owner) {
  // The running sequence is not in the list, so this never frees a frame in use.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->owner == owner) {
      auto h = it->handle;
      it = entries_.erase(it);
      h.destroy();
    } else {
      ++it;
    }
  }
}

void SequenceRunner::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!owner_alive(it->owner)) {
      auto h = it->handle;
      it = entries_.erase(it);
      h.destroy();
    } else {
      ++it;
    }
  }
}

}  // namespace engine
