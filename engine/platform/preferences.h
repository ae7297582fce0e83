#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Log;

// The game's durable store of 32-bit integers under string keys.
//
// Every change is written through at once (see durable_file.h), so a killed
// process leaves the old file or the new one. Opening never fails:
// - a damaged file (not JSON, not an object, a value that is not a 32-bit
//   integer) is renamed aside as "preferences.json.damaged-<n>" with one
//   warning; entries that were still readable integers are kept, because
//   losing a child's progress over one bad entry is worse than keeping it,
//   and the original stays on disk anyway. A good file is written at once.
// - a store that cannot be written keeps working in memory, warns once, and
//   retries on each later change; when a write works again it says so.
// - an existing file that cannot be read is never overwritten: the session
//   runs in memory so the file is not clobbered by defaults.
// Main thread only.
class Preferences {
 public:
  static constexpr const char* file_name = "preferences.json";

  static Preferences open(const std::filesystem::path& folder, Log& log);
  static Preferences in_memory(Log& log);

  int get_int(const std::string& key, int fallback = 0) const;
  // A key that is not valid UTF-8 cannot be saved and is refused with a warning.
  void set_int(const std::string& key, int value);
  bool has_key(const std::string& key) const;
  void delete_all();
  std::map<std::string, int> snapshot() const { return values_; }

  // False for an in-memory store and while writes are failing.
  bool durable() const;
  // Empty for an in-memory store.
  const std::filesystem::path& file_path() const { return file_; }

 private:
  explicit Preferences(Log& log) : log_(&log) {}

  void load();
  void set_aside_damaged(const std::string& problem, std::size_t kept);
  void write_through();

  Log* log_;
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool may_write_ = false;
  bool failing_ = false;
};

}  // namespace engine
