#pragma once
// What every fuzz target needs: a scratch folder of its own for the files a
// parser reads from disk, a quiet log, and paths into the source tree.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A folder made once per process under the temporary folder (TMPDIR) and
// removed at exit. Each input gets the same folder, emptied first.
class Scratch {
 public:
  static Scratch& instance();

  const std::filesystem::path& path() const { return path_; }
  // Removes everything inside the folder.
  void empty() const;
  // Writes `bytes` to `name` inside the folder and returns the full path.
  std::filesystem::path write(const std::string& name, std::string_view bytes) const;

 private:
  Scratch();
  ~Scratch();
  std::filesystem::path path_;
};

std::string_view as_text(const std::uint8_t* data, std::size_t size);

// Reads a whole regular file into `out`; false when it cannot.
bool read_file(const std::filesystem::path& file, std::string& out);

// A file of the source tree, from the repository root.
std::filesystem::path source_path(const std::string& relative);

// The engine's log stops echoing to stderr: a content mistake is logged on
// every input, and libFuzzer's own output is what matters. Lines kept for
// tests are dropped after each input so memory stays flat.
void quiet_log();
void drop_log_lines();

// Registers what the engine registers on start-up: its component types and
// the loaders of its asset kinds. Needed again after AssetStore::clear().
void register_engine();

// Stops the run as a crash, so libFuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

}  // namespace fuzz
