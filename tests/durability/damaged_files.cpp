// Files the game never wrote: cut short, empty, binary, far too large, or
// with some bad entries. Each is set aside byte for byte with one warning,
// the game starts (with the defaults, or the entries that were readable),
// and its next frame writes a good file.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/engine.h"
#include "tests/durability/save_checks.h"
#include "tests/support/temp_folder.h"

namespace durability {
namespace {

namespace fs = std::filesystem;

// One damaged file: its label in failure messages, its exact bytes, and the values the game should
// still have after opening it. An empty `kept` means nothing survives.
struct DamageCase {
  std::string name;
  std::string contents;
  Values kept;
};

std::string good_file() {
  nlohmann::json doc = nlohmann::json::object();
  int n = 0;
  // Values cycle through 1, 2, 3, 4, so no key is stored as 0.
  for (const std::string& key : game_keys()) doc[key] = 1 + n++ % 4;
  return doc.dump(2) + "\n";
}

// Good JSON with a key per entry, thousands of times the size of a real store.
std::string huge_file(std::size_t bytes) {
  std::string text = "{";
  text.reserve(bytes + 64);
  char entry[48];
  // Stops at the first entry that reaches the size. Each entry ends in a comma, which the closing
  // Language entry relies on to keep the whole text valid JSON.
  for (int n = 0; text.size() < bytes; ++n) {
    const int length = std::snprintf(entry, sizeof entry, "\"AlphabetProgress%d\": 1, ", n);
    text.append(entry, static_cast<std::size_t>(length));
  }
  return text + "\"Language\": 1}";
}

// The huge case is well-formed JSON, so its empty `kept` expects refusal for size, not syntax. In
// the last case the string and the 1.5 are dropped while the two whole numbers stay. The seed
// changes only the binary case.
std::vector<DamageCase> damage_cases(std::uint32_t seed) {
  const std::string good = good_file();
  std::mt19937 rng(seed);
  std::string binary(4096, '\0');
  // Keeps the low byte of each draw, so the same seed gives the same garbage.
  for (char& c : binary) c = static_cast<char>(rng());
  return {
      {"empty", "", {}},
      {"cut after one byte", good.substr(0, 1), {}},
      {"cut in half", good.substr(0, good.size() / 2), {}},
      {"cut before its last brace", good.substr(0, good.rfind('}')), {}},
      {"binary garbage", binary, {}},
      {"zero bytes", std::string(4096, '\0'), {}},
      {"huge (50 MB)", huge_file(50u << 20), {}},
      {"bad entries among good ones",
       R"({"Language": 1, "SoundOff": "yes", "rated": 1.5, "AlphabetProgress10": 3})",
       {{"AlphabetProgress10", 3}, {"Language", 1}}},
  };
}

}  // namespace

void run_damaged_files(std::uint32_t seed, Checks& checks) {
  // The tally may already hold failures from earlier checks; the difference printed at the end
  // belongs to this run alone.
  const int failures_before = checks.failures();
  int cases = 0;
  for (const DamageCase& c : damage_cases(seed)) {
    ++cases;
    const std::string where = "damaged file, " + c.name + ": ";
    test_support::TempFolder folder;
    const fs::path file = folder.path() / engine::Preferences::file_name;
    write_file(file, c.contents);
    // Empties the log of earlier store lines, so that the count below covers this opening only.
    take_store_lines();
    {
      engine::EngineOptions options;
      options.preferences_folder = folder.path().string();
      engine::Engine game(std::move(options));
      const std::vector<std::string> lines = take_store_lines();
      checks.expect(lines.size() == 1 && lines[0].find("damaged") != std::string::npos,
                    where + "expected one warning about the damage, got " + std::to_string(lines.size()) + " line(s)");
      // The folder is new for each case, so the set-aside copy gets number 1.
      checks.expect(read_file(folder.path() / "preferences.json.damaged-1") == c.contents,
                    where + "the original was not set aside whole");
      checks.expect(game.prefs().snapshot() == c.kept, where + "the game did not start with the readable values");
      checks.expect(game.prefs().durable(), where + "the store does not write after setting the file aside");

      // No case keeps this key, so it is a real change for the next frame to write, and it must
      // join the kept values on disk.
      game.prefs().set_int("bgSoundOff", 1);
      game.step();
      // Without this wait the file could be read before the write has finished.
      game.prefs().wait_for_writes();  // the frame's write runs behind it
      Values expected = c.kept;
      expected["bgSoundOff"] = 1;
      checks.expect(values_on_disk(folder.path()) == expected, where + "the next frame did not write a good file");
      checks.expect(take_store_lines().empty(), where + "playing on logged more");
    }
    // The engine is gone by now, so this reads only what reached the disk. A separate log starts
    // empty, and any line in it would mean the rewritten file drew a complaint.
    engine::Log log(false);
    Values reopened = engine::Preferences::open(folder.path(), log).snapshot();
    checks.expect(log.lines().empty() && reopened.count("bgSoundOff") == 1,
                  where + "reopening did not find a good file");
  }
  std::cout << "damaged files: cases " << cases << " (empty, cut short, binary, zero bytes, 50 MB, bad entries), "
            << "failures " << checks.failures() - failures_before << "\n";
}

}  // namespace durability
