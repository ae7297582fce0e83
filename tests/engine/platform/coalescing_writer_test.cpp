/*
 * Checks a writer that takes numbered states and puts the newest on disk, by default from a thread
 * of its own. HeldDisk takes the disk's place through the write function and can block a write
 * midway, which lets a test hand over more states while one is surely under way. The usual order
 * is hold, hand over, wait until the write has begun, hand over more, release. With the writer's
 * own thread, results are read only after it is idle or destroyed.
 */
#include "engine/platform/coalescing_writer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A disk the test controls: each write can be held until the test lets it go,
// and every write that reached it is recorded in order.
class HeldDisk {
 public:
  // The function keeps a pointer to this disk, so the disk must outlive the writer. The tests
  // declare the disk first, which destroys it last.
  CoalescingWriter::WriteFn write_fn() {
    return [this](const std::filesystem::path&, std::string_view contents, std::string& error) {
      std::unique_lock<std::mutex> lock(mutex_);
      // Recorded before the wait, so that wait_for_started can see a write that is still held. The
      // wait gives up the mutex, otherwise release could never get in.
      started_.push_back(std::string(contents));
      changed_.notify_all();
      changed_.wait(lock, [this] { return !holding_; });
      // Contents that begin with "fail" play a full disk. Such a write counts as started but never
      // as written.
      if (contents.rfind("fail", 0) == 0) {
        error = "no space left on device";
        return false;
      }
      written_.push_back(std::string(contents));
      writer_thread_ = std::this_thread::get_id();
      return true;
    };
  }
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nobody needs waking here: setting the flag can only make later writes wait.
    holding_ = true;
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = false;
    changed_.notify_all();
  }
  // Waits until `n` writes have begun.
  void wait_for_started(std::size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return started_.size() >= n; });
  }
  std::vector<std::string> written() {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
  }
  std::thread::id writer_thread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return writer_thread_;
  }

 private:
  std::mutex mutex_;
  // Shared by held writes and by wait_for_started, which wait for different conditions, hence
  // notify_all: a single wake-up could reach the wrong one.
  std::condition_variable changed_;
  bool holding_ = false;
  std::vector<std::string> started_, written_;
  std::thread::id writer_thread_;
};

// The text is copied into the function, which the writer may call later and on another thread.
std::function<std::string()> contents(const std::string& text) {
  return [text] { return text; };
}

TEST(CoalescingWriter, HandOversDuringAWriteCoalesceIntoTheNewest) {
  HeldDisk disk;
  CoalescingWriter writer("saves/file", disk.write_fn());
  disk.hold();
  writer.hand(1, contents("state 1"));
  // Without this wait, state 4 could replace state 1 before its write began, and the disk would
  // see one write instead of two.
  disk.wait_for_started(1);
  // The disk is busy with state 1: three newer states come meanwhile.
  writer.hand(2, contents("state 2"));
  writer.hand(3, contents("state 3"));
  writer.hand(4, contents("state 4"));
  // State 1 has begun but not finished, so no version counts as on disk yet.
  EXPECT_EQ(writer.version_on_disk(), 0u);
  disk.release();
  writer.wait_until_idle();
  EXPECT_EQ(disk.written(), (std::vector<std::string>{"state 1", "state 4"}));
  EXPECT_EQ(writer.version_on_disk(), 4u);
  const CoalescingWriter::Report report = writer.take_report();
  EXPECT_EQ(report.attempts, 2u);
  EXPECT_TRUE(report.last_ok);
  EXPECT_EQ(report.first_failure, "");
  EXPECT_NE(disk.writer_thread(), std::this_thread::get_id());
  // Taken: the next report starts afresh.
  EXPECT_EQ(writer.take_report().attempts, 0u);
}

// Quitting: destroying the writer finishes the write under way and the newest
// state handed after it, however long the disk takes.
TEST(CoalescingWriter, DestroyingWaitsForTheWriteUnderWayAndTheOneAfterIt) {
  HeldDisk disk;
  // Declared outside the block so that it can be joined after the writer is gone. Destroying a
  // std::thread that was not joined ends the program.
  std::thread late_disk;
  {
    CoalescingWriter writer("saves/file", disk.write_fn());
    disk.hold();
    writer.hand(1, contents("state 1"));
    disk.wait_for_started(1);
    writer.hand(2, contents("state 2"));
    // The disk answers only once the writer is being destroyed (or soon).
    late_disk = std::thread([&] {
      // Should the delay run out before the destructor starts, the expected writes are still the
      // same.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      disk.release();
    });
  }
  late_disk.join();
  EXPECT_EQ(disk.written(), (std::vector<std::string>{"state 1", "state 2"}));
}

TEST(CoalescingWriter, AFailureIsReportedAndTheFileKeepsTheLastVersionWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> states;
    std::uint64_t on_disk;
    bool last_ok;
    std::string first_failure;
  };
  // on_disk is a version, not a count of good writes: "fail a", "fail b", "good" ends at 3. The
  // first failure stays in the report even when the last write succeeds.
  const Case cases[] = {
      {"fails after a good write", {"good", "fail a"}, 1, false, "no space left on device"},
      {"fails, then works again", {"fail a", "fail b", "good"}, 3, true, "no space left on device"},
      {"never works", {"fail a", "fail b"}, 0, false, "no space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldDisk disk;
    CoalescingWriter writer("saves/file", disk.write_fn());
    std::uint64_t version = 0;
    for (const std::string& s : c.states) {
      writer.hand(++version, contents(s));
      // Waiting after each hand-over rules out coalescing, so attempts must equal the number of
      // states.
      writer.wait_until_idle();
    }
    const CoalescingWriter::Report report = writer.take_report();
    EXPECT_EQ(report.attempts, c.states.size());
    EXPECT_EQ(report.last_ok, c.last_ok);
    EXPECT_EQ(report.first_failure, c.first_failure);
    EXPECT_EQ(writer.version_on_disk(), c.on_disk);
  }
}

// Contents that cannot be made are a failed write, not the end of the thread.
TEST(CoalescingWriter, ContentsThatThrowAreAFailedWrite) {
  HeldDisk disk;
  CoalescingWriter writer("saves/file", disk.write_fn());
  // The return type is written out because a body that only throws would be deduced as void, which
  // does not convert to a function returning a string.
  writer.hand(1, []() -> std::string { throw std::runtime_error("cannot serialise"); });
  // The failure has to happen before the next hand-over, or version 2 could replace version 1 and
  // leave nothing to report.
  writer.wait_until_idle();
  writer.hand(2, contents("after"));
  writer.wait_until_idle();
  const CoalescingWriter::Report report = writer.take_report();
  EXPECT_EQ(report.first_failure, "cannot serialise");
  EXPECT_TRUE(report.last_ok);
  EXPECT_EQ(disk.written(), (std::vector<std::string>{"after"}));
}

TEST(CoalescingWriter, WithoutAThreadOfItsOwnEachHandOverIsWrittenAtOnceByTheCaller) {
  HeldDisk disk;
  CoalescingWriter writer("saves/file", disk.write_fn(), /*own_thread=*/false);
  writer.hand(1, contents("state 1"));
  // No waiting is needed, as the write is done when hand returns. Holding the disk in this mode
  // would block the test's own thread, with nobody left to release it.
  EXPECT_EQ(writer.version_on_disk(), 1u);
  writer.hand(2, contents("state 2"));
  EXPECT_EQ(disk.written(), (std::vector<std::string>{"state 1", "state 2"}));
  EXPECT_EQ(disk.writer_thread(), std::this_thread::get_id());
  EXPECT_EQ(writer.take_report().attempts, 2u);
}

}  // namespace
}  // namespace engine
