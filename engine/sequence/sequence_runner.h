#pragma once
// Keeps the suspended timed sequences of every component and resumes them at
// the right point of the frame.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/sequence/sequence.h"

namespace engine {

class SequenceRunner {
 public:
  ~SequenceRunner();
  // Takes a sequence that has run its first step; finished ones are dropped.
  void adopt(HandleId owner, Sequence sequence, double now);
  // A new frame begins: sequences that waited for the next frame may go on.
  void begin_frame() { ++frame_; }
  // Resumes sequences waiting on time (due by `now`) or on the next frame.
  void run_timed(double now);
  // Resumes sequences waiting for the end of the frame.
  void run_end_of_frame(double now);
  void stop_all(HandleId owner);
  // Drops sequences whose owner is gone. Never while one is running.
  void collect();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    HandleId owner;
    Sequence::Handle handle;
    std::uint64_t frame_started;  // a next-frame wait never resumes in the frame it began
    std::uint64_t order;
  };
  void resume_matching(double now, bool end_of_frame);
  void schedule(Entry& e, double now);
  std::vector<Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t next_order_ = 0;
  int running_ = 0;
};

}  // namespace engine
