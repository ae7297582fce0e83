/*
 * Starts a program with posix_spawnp, collects its stdout and stderr through one pipe, then waits
 * for it to exit. Each call keeps its own pipe and result. Problems are reported in the failure
 * text rather than thrown.
 */
#include "tools/cooker/audio/program_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace cooker {

namespace {

constexpr std::size_t kOutputCap = 16 * 1024;

// Trailing blanks and line ends are skipped first, so "start\nbad file\n\n" gives "bad file";
// blank text gives an empty string.
std::string last_line(const std::string& text) {
  std::size_t end = text.find_last_not_of("\n\r ");
  if (end == std::string::npos) return {};
  std::size_t start = text.find_last_of('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end - start + 1);
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& argv) {
  ProgramRun run;
  if (argv.empty()) {
    run.failure = "no program given";
    return run;
  }
  // Close-on-exec on both ends, so programs started by other threads at the
  // same moment do not inherit the write end and keep the pipe open.
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    run.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With an empty stdin, a program that tries to read input gets end of file instead of waiting.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copies made by dup2 do not carry close-on-exec, so the program keeps 1 and 2 while the
  // original pipe ends close.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  // Returns the error number itself instead of setting errno, hence strerror(spawn_error) below.
  int spawn_error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or the read loop would never see end of file.
  close(pipe_fds[1]);
  if (spawn_error != 0) {
    close(pipe_fds[0]);
    run.failure = "cannot start " + argv[0] + ": " + std::strerror(spawn_error);
    return run;
  }

  char buffer[4096];
  // Keeps reading beyond the cap and discards the rest; if it stopped, a talkative program would
  // block on a full pipe and never exit.
  for (;;) {
    ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (run.output.size() < kOutputCap)
      run.output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), kOutputCap - run.output.size()));
  }
  close(pipe_fds[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      run.failure = argv[0] + ": cannot wait for it: " + std::strerror(errno);
      return run;
    }
  }
  if (WIFEXITED(status)) {
    run.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // Follows the shell convention: a program killed by signal 9 reports 137.
    run.exit_code = 128 + WTERMSIG(status);
  }
  if (run.exit_code != 0) {
    run.failure = argv[0] + " exited with " + std::to_string(run.exit_code);
    std::string said = last_line(run.output);
    if (!said.empty()) run.failure += ": " + said;
  }
  return run;
}

}  // namespace cooker
