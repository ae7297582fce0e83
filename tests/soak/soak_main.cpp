// soak --events N --seed S [--catalogue FILE] [--scene N [--letter L]] [--log] [--trace]
// Plays the cooked game headless under random input for N events and
// prints what it reached; exits 1 on any invariant failure.
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/platform/log.h"
#include "tests/soak/crash_note.h"
#include "tests/soak/soak_driver.h"
#include "tests/support/temp_folder.h"

namespace {

// Indexed by position in the report's visits: the loop in main prints one name for each entry, so
// this list must keep the same order and be at least as long, or the loop reads past its end.
const char* const kSceneNames[] = {"Startup", "MainMenu", "LetterSelection", "LetterPuzzles", "PicturePuzzles"};

int usage() {
  std::cerr << "usage: soak [--events N] [--seed S] [--catalogue FILE] [--scene N [--letter L]] [--log] [--trace]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  game::soak::SoakOptions options;
  options.catalogue = LDG_COOKED_CATALOGUE;
  options.events = 100000;
  bool echo = false;
  // A value option given last fails its has_value test and falls through to usage(), so a bare
  // "--seed" at the end exits with 2 instead of reading past argv.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--events" && has_value)
      options.events = std::atoll(argv[++i]);
    else if (a == "--seed" && has_value)
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--catalogue" && has_value)
      options.catalogue = argv[++i];
    else if (a == "--log")
      echo = true;
    else if (a == "--trace")
      options.trace = true;
    else if (a == "--scene" && has_value)
      options.start_scene = std::atoi(argv[++i]);
    else if (a == "--letter" && has_value)
      options.letter = std::atoi(argv[++i]);
    else
      return usage();
  }
  // atoll gives 0 for text that is not a number, so "--events abc" ends here as well as zero and
  // negative counts.
  if (options.events <= 0) return usage();
  engine::log().set_echo(echo);

  game::soak::watch_for_crashes();
  // A crash names the event it came in: the seed and that many events repeat it.
  std::string again = "soak --seed " + std::to_string(options.seed);
  // Start scene 0 counts as not given, so the repeat command names a scene and letter only for a
  // run that began elsewhere.
  if (options.start_scene != 0)
    again += " --scene " + std::to_string(options.start_scene) + " --letter " + std::to_string(options.letter);
  game::soak::set_crash_note("\nsoak: died in event ", "; " + again + " --events <that many> repeats it\n");
  // The hook runs once an event's frame is over, so a crash after it belongs to the next event:
  // after event 41 the note must say 42.
  options.after_each_frame = [](engine::Engine&, long long event) { game::soak::set_crash_event(event + 1); };
  // Made before the driver, so it is destroyed after it: the preferences folder outlasts
  // everything that may still write there.
  test_support::TempFolder prefs("soak-prefs");
  options.prefs_folder = prefs.path();
  game::soak::SoakDriver driver(options);
  const game::soak::SoakReport r = driver.run();

  std::cout << "soak: seed " << options.seed << ", " << r.events << " events, " << r.launches << " launch(es), "
            << static_cast<long long>(r.game_seconds) << " s of game time, " << r.loads << " scene loads started\n";
  std::cout << "scenes visited:";
  for (std::size_t i = 0; i < r.visits.size(); ++i) std::cout << " " << kSceneNames[i] << " " << r.visits[i];
  std::cout << "\npuzzles completed: " << r.puzzles_completed << "\n";
  std::cout << "scene situations compared: " << r.situations << "\n";
  std::cout << "invariant failures: " << r.failure_count << "\n";
  for (const std::string& f : r.failures) std::cout << "  " << f << "\n";
  // The count decides, not the printed list, and 1 stays distinct from the 2 that usage() returns.
  return r.failure_count == 0 ? 0 : 1;
}
