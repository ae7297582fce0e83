// The preferences file as the game finds it on start-up: any bytes at all.
// Beyond not crashing, opening must keep the original bytes on disk (as the
// file, or set aside), and what the store leaves behind must read back as a
// good file with the same values.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "fuzz/fuzz_support.h"

namespace {

using engine::Preferences;

std::filesystem::path aside(const std::filesystem::path& file, int n) {
  std::filesystem::path p = file;
  p += ".damaged-" + std::to_string(n);
  return p;
}

int count_set_aside(const std::filesystem::path& file) {
  int n = 0;
  std::error_code ec;
  while (std::filesystem::exists(aside(file, n + 1), ec)) ++n;
  return n;
}

bool holds(const std::filesystem::path& file, std::string_view bytes) {
  std::string text;
  return fuzz::read_file(file, text) && text == bytes;
}

std::string describe(const std::map<std::string, int>& values) {
  std::string s;
  for (const auto& [key, value] : values) s += "  \"" + key + "\": " + std::to_string(value) + "\n";
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::instance();
  scratch.empty();
  const std::string_view bytes = fuzz::as_text(data, size);
  const std::filesystem::path file = scratch.write(Preferences::file_name, bytes);
  engine::Log log(/*echo=*/false);

  std::map<std::string, int> first;
  int set_aside = 0;
  {
    Preferences prefs = Preferences::open(scratch.path(), log);
    first = prefs.snapshot();
    set_aside = count_set_aside(file);
    if (set_aside > 1) fuzz::fail("one damaged file was set aside " + std::to_string(set_aside) + " times");
    // A good file is left as it is; a damaged one is kept beside, byte for byte.
    const std::filesystem::path original = set_aside == 0 ? file : aside(file, 1);
    if (!holds(original, bytes)) fuzz::fail("the original bytes are gone from " + original.string());
  }

  // What the first session left must open cleanly with the same values.
  Preferences again = Preferences::open(scratch.path(), log);
  if (count_set_aside(file) != set_aside) fuzz::fail("the store's own file was set aside as damaged");
  if (again.snapshot() != first)
    fuzz::fail("reopening changed the values; first:\n" + describe(first) + "then:\n" + describe(again.snapshot()));
  return 0;
}
