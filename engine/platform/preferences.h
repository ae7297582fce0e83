#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Log;

// The game's durable store of 32-bit integers under string keys.
//
// Reads see every change at once. The file catches up once per frame: the
// engine calls end_frame() last in every frame, so the changes of one frame
// (erasing all progress is some 120 of them) cost one write, not one each.
// flush() writes at once; the engine flushes as it shuts down (quitting),
// and a store being destroyed flushes itself. Going to the background needs
// nothing more: the frame that reads that event ends with its write, before
// the app stops running frames.
//
// Each write replaces the whole file (see durable_file.h), so a killed
// process leaves the file as some frame's end left it, never a mix of two;
// only the changes of the frame it died in can be lost. Opening never fails:
// - a damaged file (not JSON, not an object, a value that is not a 32-bit
//   integer, or larger than max_file_bytes) is renamed aside as
//   "preferences.json.damaged-<n>" with one warning; entries that were still
//   readable integers are kept, because losing a child's progress over one
//   bad entry is worse than keeping it, and the original stays on disk
//   anyway. A good file is written at once.
// - a store that cannot be written keeps working in memory and warns once.
//   Each frame with new changes tries again, as does flush(); when a write
//   works again it says so.
// - an existing file that cannot be read is never overwritten: the session
//   runs in memory so the file is not clobbered by defaults.
// Main thread only.
class Preferences {
 public:
  static constexpr const char* file_name = "preferences.json";
  // The real file is a few KB. One far larger is not the game's: it is not
  // read into memory at start-up, nor written back every frame.
  static constexpr std::size_t max_file_bytes = std::size_t{1} << 20;

  static Preferences open(const std::filesystem::path& folder, Log& log);
  static Preferences in_memory(Log& log);

  Preferences(Preferences&& other) noexcept;
  Preferences& operator=(Preferences&& other) noexcept;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  // Writes what the file still lacks.
  ~Preferences();

  int get_int(const std::string& key, int fallback = 0) const;
  // A key that is not valid UTF-8 cannot be saved and is refused with a warning.
  void set_int(const std::string& key, int value);
  bool has_key(const std::string& key) const;
  void delete_all();
  std::map<std::string, int> snapshot() const { return values_; }

  // Writes now whatever the file lacks, retrying a write that failed.
  void flush();
  // The end of a frame: writes the changes made since the last attempt.
  // While writes fail, a frame without new changes does not try again, so a
  // full disk is not hit sixty times a second.
  void end_frame();

  // False for an in-memory store and while writes are failing.
  bool durable() const;
  // Empty for an in-memory store.
  const std::filesystem::path& file_path() const { return file_; }

 private:
  explicit Preferences(Log& log) : log_(&log) {}

  void load();
  void set_aside_damaged(const std::string& problem, std::size_t kept);
  void changed();
  void write_now();

  Log* log_;
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool may_write_ = false;
  bool failing_ = false;
  bool unsaved_ = false;  // the file lacks some change
  bool changed_ = false;  // a change came after the last write attempt
};

}  // namespace engine
