// damaged_content [--events N] [--per-scene K] [--boards K] [--catalogue-entries K] [--seed S]
//                 [--all-scene-spots] [--only I] [--from I] [--to I] [--list] [--verbose] [--content FILE]
// Plays the cooked game on damaged copies of its content and prints how
// many variants ran, loaded and were refused. A crash ends the run, naming
// the variant and the command that repeats it.
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/platform/log.h"
#include "tests/soak/crash_note.h"
#include "tests/soak/damaged_content.h"

namespace {

// Returns 2 for main to pass on, which tells a bad command line from a finished run's 0.
int usage() {
  std::cerr << "usage: damaged_content [--events N] [--per-scene K] [--boards K] [--catalogue-entries K] [--seed S]\n"
               "                       [--all-scene-spots] [--only I] [--from I] [--to I] [--list] [--verbose] "
               "[--content FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  game::soak::PlanOptions plan;
  std::string content = LDG_COOKED_CATALOGUE;
  long long events = 150;
  // Minus one means not given. `from` is included and `to` is not, so --from 10 --to 20 runs
  // variants 10 to 19.
  long long only = -1, from = 0, to = -1;
  bool list = false, verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but comes last matches no branch below and ends in usage().
    const bool has_value = i + 1 < argc;
    if (a == "--events" && has_value)
      events = std::atoll(argv[++i]);
    else if (a == "--per-scene" && has_value)
      plan.per_scene = std::atoi(argv[++i]);
    else if (a == "--boards" && has_value)
      plan.boards = std::atoi(argv[++i]);
    else if (a == "--catalogue-entries" && has_value)
      plan.catalogue = std::atoi(argv[++i]);
    else if (a == "--seed" && has_value)
      plan.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--all-scene-spots")
      plan.per_scene = 0;
    else if (a == "--only" && has_value)
      only = std::atoll(argv[++i]);
    else if (a == "--from" && has_value)
      from = std::atoll(argv[++i]);
    else if (a == "--to" && has_value)
      to = std::atoll(argv[++i]);
    else if (a == "--list")
      list = true;
    else if (a == "--verbose")
      verbose = true;
    else if (a == "--content" && has_value)
      content = argv[++i];
    else
      return usage();
  }
  // Only the echo is turned off; run_variant still collects the lines to see what was reported.
  engine::log().set_echo(false);
  game::soak::watch_for_crashes();

  game::soak::ContentMirror mirror(content);
  const std::vector<game::soak::Variant> variants = game::soak::plan_variants(mirror, plan);
  // Read while the mirror still holds undamaged content, since the variants that leave the
  // catalogue alone all start from it.
  const auto snapshot = game::soak::CatalogueSnapshot::read(mirror.catalogue().string());
  // Listing comes after the full plan, so the printed indices are the ones --only, --from and --to
  // take with the same plan options.
  if (list) {
    for (std::size_t i = 0; i < variants.size(); ++i) std::cout << i << " " << variants[i].describe() << "\n";
    return 0;
  }

  // Each run adds to exactly one of loaded, refused and unread, so these sum to `ran`.
  // loaded_reported is a part of loaded, and upset counts across all three.
  long long ran = 0, loaded = 0, loaded_reported = 0, refused = 0, unread = 0, upset = 0;
  const std::size_t end = to >= 0 ? std::min(variants.size(), static_cast<std::size_t>(to)) : variants.size();
  for (std::size_t i = static_cast<std::size_t>(std::max(0LL, from)); i < end; ++i) {
    // Skips instead of planning less, because a shorter plan would draw differently and the index
    // would name another variant.
    if (only >= 0 && static_cast<long long>(i) != only) continue;
    const game::soak::Variant& v = variants[i];
    // Carries every option that shapes the plan or the play, as the index alone does not identify
    // a variant. --all-scene-spots comes back as --per-scene 0, which means the same.
    const std::string again = "damaged_content --seed " + std::to_string(plan.seed) + " --per-scene " +
                              std::to_string(plan.per_scene) + " --boards " + std::to_string(plan.boards) +
                              " --catalogue-entries " + std::to_string(plan.catalogue) + " --events " +
                              std::to_string(events) + " --only " + std::to_string(i);
    const std::string note = "\ndamaged content: crashed in variant " + std::to_string(i) + ": " + v.describe() +
                             "\n  again: " + again + "\n";
    // The note is composed in full before the run, so that no text has to be put together once a
    // crash has begun.
    game::soak::set_crash_note(note);
    // Each variant plays with its own seed: with --seed 1, variant 12 uses 13, both in a full run
    // and under --only 12.
    const game::soak::VariantOutcome out = game::soak::run_variant(mirror, v, events, plan.seed + i, snapshot);
    game::soak::clear_crash_note();
    ++ran;
    if (verbose)
      std::cout << i << " " << (out.refused ? "cut" : "loaded") << (out.reported ? ", reported: " : ": ")
                << v.describe() << "\n";
    if (out.refused) {
      // A cut file the run never came to read cannot have been refused.
      if (out.reported)
        ++refused;
      else
        ++unread;
    } else {
      ++loaded;
      if (out.reported) ++loaded_reported;
    }
    if (!out.failures.empty()) {
      ++upset;
      // A long run prints the details of the first ten upset variants only; the later ones are
      // still counted.
      if (only >= 0 || upset <= 10)
        std::cout << "  checks upset by " << i << " " << v.describe() << ": " << out.failures.front() << "\n";
    }
  }
  std::cout << "damaged content: " << ran << " variants run, " << events << " events each\n";
  std::cout << "  loaded: " << loaded << " (" << loaded_reported << " with content errors reported)\n";
  std::cout << "  refused: " << refused << " (files cut short, reported as broken)\n";
  std::cout << "  cut files the play never read: " << unread << "\n";
  std::cout << "  soak checks upset (not a failure): " << upset << "\n";
  // A constant, because a crash ends the process before this summary is reached.
  std::cout << "  crashed: 0\n";
  return 0;
}
