// save_durability [--trials N] [--seed S] [--max-delay-us U]
// Kills preference writers at random moments, opens damaged files and plays
// on stores that cannot be written; prints the figures and fails on any loss.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "tests/durability/save_checks.h"

namespace {

bool parse(int argc, char** argv, int& trials, std::uint32_t& seed, int& max_delay_us) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    char* end = nullptr;
    const long value = std::strtol(argv[i + 1], &end, 10);
    if (*end != '\0' || value < 0) return false;
    if (flag == "--trials")
      trials = static_cast<int>(value);
    else if (flag == "--seed")
      seed = static_cast<std::uint32_t>(value);
    else if (flag == "--max-delay-us")
      max_delay_us = static_cast<int>(value);
    else
      return false;
  }
  return argc % 2 == 1;
}

void timed(const char* what, const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::cout << "  (" << what << ": " << std::fixed << std::setprecision(1) << took.count() << " s)\n";
  std::cout.unsetf(std::ios::floatfield);
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 200;
  std::uint32_t seed = 1;
  // Long enough for a child to start and write a few dozen frames.
  int max_delay_us = 15000;
  if (!parse(argc, argv, trials, seed, max_delay_us)) {
    std::cerr << "usage: save_durability [--trials N] [--seed S] [--max-delay-us U]\n";
    return 2;
  }
  // The damaged files are meant to warn; the figures say what matters.
  engine::log().set_echo(false);
  std::cout << "save durability: seed " << seed << "\n";
  durability::Checks checks;
  timed("kill trials", [&] { durability::run_kill_trials(trials, seed, max_delay_us, checks); });
  timed("damaged files", [&] { durability::run_damaged_files(seed, checks); });
  timed("unwritable stores", [&] { durability::run_unwritable_stores(checks); });
  std::cout << (checks.failures() == 0 ? "all checks held" : "FAILED checks: " + std::to_string(checks.failures()))
            << "\n";
  return checks.failures() == 0 ? 0 : 1;
}
