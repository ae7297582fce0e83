#pragma once
// What the save durability run checks, one group per file, and the little
// they share: the game's keys, the file on disk, and a tally of failures.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace durability {

using Values = std::map<std::string, int>;

// The 120 progress marks first (what erasing all progress sets), then the settings.
constexpr int kProgressKeys = 120;
const std::vector<std::string>& game_keys();

// Counts failed checks and says what failed.
class Checks {
 public:
  void expect(bool ok, const std::string& what);
  int failures() const { return failures_; }

 private:
  int failures_ = 0;
};

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, const std::string& text);
// The store's file as JSON, or nothing when it is missing or not an object of integers.
std::optional<Values> values_on_disk(const std::filesystem::path& folder);
// The store's lines in the process-wide log since the last call.
std::vector<std::string> take_store_lines();

// Children are killed at random moments while they play; reopening must
// always find the frame before the interrupted write or the frame after it.
void run_kill_trials(int trials, std::uint32_t seed, int max_delay_us, Checks& checks);
// Files the game did not write: set aside, and the game starts.
void run_damaged_files(std::uint32_t seed, Checks& checks);
// Stores that cannot be written: the game plays on in memory, saying so once.
void run_unwritable_stores(Checks& checks);

}  // namespace durability
