// Starts a program and reports what only its parent can see: when it was
// started (the monotonic clock just before exec, to set against the
// program's own "timing" lines), how it ended, and the resources it used,
// peak resident size included.
//
//   bench_launch OUT -- PROGRAM ARGS...
//
// writes one line to OUT:
//   launch exec_ms=... exit=... maxrss_kb=... user_ms=... sys_ms=... wall_ms=...
// and exits with the program's exit code (128 + signal when it was killed).
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double monotonic_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double ms_of(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fprintf(stderr, "usage: bench_launch OUT -- PROGRAM ARGS...\n");
    return 2;
  }
  std::vector<char*> child_args(argv + 3, argv + argc);
  child_args.push_back(nullptr);

  const double started = monotonic_ms();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("bench_launch: fork");
    return 2;
  }
  if (pid == 0) {
    execvp(child_args[0], child_args.data());
    std::fprintf(stderr, "bench_launch: %s: %s\n", child_args[0], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("bench_launch: wait4");
      return 2;
    }
  }
  const double ended = monotonic_ms();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror("bench_launch: OUT");
    return 2;
  }
  std::fprintf(out, "launch exec_ms=%.3f exit=%d maxrss_kb=%ld user_ms=%.1f sys_ms=%.1f wall_ms=%.1f\n", started, code,
               usage.ru_maxrss, ms_of(usage.ru_utime), ms_of(usage.ru_stime), ended - started);
  std::fclose(out);
  return code;
}
