#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

// Writes one file on a thread of its own, so the frame that changes it never
// waits for the disk. Each hand-over is the file's whole next contents with a
// version number that grows: when hand-overs come faster than the disk, one
// not yet begun is replaced by the newer one, which includes everything it
// held. Nothing is dropped once begun; waiting and destroying finish it.
// Without a thread of its own, hand() writes at once on the caller's thread.
class CoalescingWriter {
 public:
  // Replaces the file's contents; false with `error` set when it could not.
  using WriteFn = std::function<bool(const std::filesystem::path& file, std::string_view contents, std::string& error)>;

  // What the writes since the last report came to.
  struct Report {
    std::uint64_t attempts = 0;
    bool last_ok = true;        // the newest attempt worked (true when none)
    std::string first_failure;  // the first failure's error, empty when none failed
  };

  CoalescingWriter(std::filesystem::path file, WriteFn write, bool own_thread = true);
  ~CoalescingWriter();
  CoalescingWriter(const CoalescingWriter&) = delete;
  CoalescingWriter& operator=(const CoalescingWriter&) = delete;

  // `make` builds the contents on the writer's thread; it owns what it needs.
  void hand(std::uint64_t version, std::function<std::string()> make);
  // Returns once every hand-over so far has been written or has failed.
  void wait_until_idle();
  Report take_report();
  // The newest version the file is known to hold (0 before any).
  std::uint64_t version_on_disk() const;

 private:
  struct Job {
    std::uint64_t version;
    std::function<std::string()> make;
  };
  void run();
  void write(Job& job, std::unique_lock<std::mutex>& lock);

  const std::filesystem::path file_;
  const WriteFn write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<Job> next_;
  bool writing_ = false;
  bool stopping_ = false;
  std::uint64_t on_disk_ = 0;
  Report report_;
  std::thread thread_;
};

}  // namespace engine
