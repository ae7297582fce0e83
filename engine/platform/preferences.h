#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

class CoalescingWriter;
class Log;

// Where a store's writes run.
enum class PreferenceWrites {
  // On a writer thread of the store's own: the frame hands over its state
  // and goes on. The desktop's disk takes 15-30 ms to make a write durable.
  behind_the_frame,
  // At once, in the frame that changed something. The browser's file lives in
  // memory (the page copies it to its storage after the frame), so a write
  // costs little there, and a thread's file calls would only come back to
  // the page's own thread.
  in_the_frame,
};

#ifdef __EMSCRIPTEN__
inline constexpr PreferenceWrites default_preference_writes = PreferenceWrites::in_the_frame;
#else
inline constexpr PreferenceWrites default_preference_writes = PreferenceWrites::behind_the_frame;
#endif

// The game's durable store of 32-bit integers under string keys.
//
// Reads see every change at once. The file catches up once per frame: the
// engine calls end_frame() last in every frame, and the state at that moment
// is what gets written, so the changes of one frame (erasing all progress is
// some 120 of them) cost one write, not one each. Behind the frame, a state
// not yet begun when a newer one comes is dropped for it: the newer holds all
// it held. flush() hands over what the file lacks and waits until it is
// written; the engine flushes as it shuts down (quitting) and when the app
// goes to the background, and a store being destroyed flushes itself.
//
// Each write replaces the whole file (see durable_file.h), so a killed
// process leaves the file as some frame's end left it, never a mix of two;
// only the frames whose writes had not finished can be lost. Opening never
// fails:
// - a damaged file (not JSON, not an object, a value that is not a 32-bit
//   integer, or larger than max_file_bytes) is renamed aside as
//   "preferences.json.damaged-<n>" with one warning; entries that were still
//   readable integers are kept, because losing a child's progress over one
//   bad entry is worse than keeping it, and the original stays on disk
//   anyway. A good file is written at once.
// - a store that cannot be written keeps working in memory and warns once
//   (behind the frame, in the first end_frame() after the failed write).
//   Each frame with new changes tries again, as does flush(); when a write
//   works again it says so.
// - an existing file that cannot be read is never overwritten: the session
//   runs in memory so the file is not clobbered by defaults.
// Main thread only; the writer thread touches only the copy it was handed.
class Preferences {
 public:
  static constexpr const char* file_name = "preferences.json";
  // The real file is a few KB. One far larger is not the game's: it is not
  // read into memory at start-up, nor written back every frame.
  static constexpr std::size_t max_file_bytes = std::size_t{1} << 20;

  static Preferences open(const std::filesystem::path& folder, Log& log,
                          PreferenceWrites writes = default_preference_writes);
  static Preferences in_memory(Log& log);

  Preferences(Preferences&& other) noexcept;
  Preferences& operator=(Preferences&& other) noexcept;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  // Writes what the file still lacks, and waits for it.
  ~Preferences();

  int get_int(const std::string& key, int fallback = 0) const;
  // A key that is not valid UTF-8 cannot be saved and is refused with a warning.
  void set_int(const std::string& key, int value);
  bool has_key(const std::string& key) const;
  void delete_all();
  std::map<std::string, int> snapshot() const { return values_; }

  // Writes now whatever the file lacks, retrying a write that failed, and
  // returns once it is on disk (or has failed).
  void flush();
  // The end of a frame: hands over the state if it changed since the last
  // attempt. While writes fail, a frame without new changes does not try
  // again, so a full disk is not hit sixty times a second.
  void end_frame();
  // Returns once the writes handed over so far have finished, trying none
  // again; durable() then tells how they went.
  void wait_for_writes();

  // False for an in-memory store and while writes are failing (as far as
  // the finished writes tell).
  bool durable() const;
  // Empty for an in-memory store.
  const std::filesystem::path& file_path() const { return file_; }

  // States handed over to be written so far, in order from 1 (0: none).
  std::uint64_t version() const { return version_; }
  // The newest handed state the file holds now (0 before any write).
  std::uint64_t version_on_disk() const;

 private:
  explicit Preferences(Log& log);

  void load();
  void set_aside_damaged(const std::string& problem, std::size_t kept);
  void changed();
  void hand_over();
  void take_outcome();

  Log* log_;
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  PreferenceWrites writes_ = default_preference_writes;
  std::unique_ptr<CoalescingWriter> writer_;  // made at the first write
  bool may_write_ = false;
  bool failing_ = false;
  bool changed_ = false;  // a change came after the last hand-over
  std::uint64_t version_ = 0;
  std::uint64_t on_disk_ = 0;  // as far as the outcomes taken tell
};

}  // namespace engine
