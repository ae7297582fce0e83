#pragma once
// Runs a content tool (espeak-ng, sox) straight from an argument list: no
// shell, so texts and paths reach the program exactly as given.
#include <string>
#include <vector>

namespace cooker {

struct ProgramRun {
  int exit_code = -1;   // 128 + signal when killed; -1 when it never started
  std::string output;   // what it wrote to stdout and stderr (the first 16 KB)
  std::string failure;  // empty when it ran and exited with 0
  bool ok() const { return failure.empty(); }
};

// Safe to call from several threads at once.
ProgramRun run_program(const std::vector<std::string>& argv);

}  // namespace cooker
