/*
 * Forks a child joined to its parent by two pipes, one for each direction, and collects its output
 * and wait status. The constructor leaves each side only the ends it uses, the readers stop at a
 * deadline or at end of file, and the destructor kills and reaps a child nobody waited for. A
 * descriptor of -1 marks a pipe that isn't open, and reaped_ records that the pid is spent.
 */
#include "tests/durability/child_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <vector>

namespace durability {

ChildProcess::ChildProcess(const Body& body) {
  // The parent must drop its own copy of up[1] after the fork, or reads would never see end of
  // file once the child ends.
  int up[2], down[2];
  if (::pipe(up) != 0) return;
  if (::pipe(down) != 0) {
    ::close(up[0]);
    ::close(up[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(up[0]);
    ::close(down[1]);
    // A parent that stopped listening must not kill the child with SIGPIPE mid-write.
    ::signal(SIGPIPE, SIG_IGN);
    // Status 3 tells a body that threw from one that returned, which exits with 0.
    try {
      body(up[1], down[0]);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(up[1]);
  ::close(down[0]);
  from_child_ = up[0];
  to_child_ = down[1];
  if (pid_ < 0) {
    ::close(from_child_);
    ::close(to_child_);
    // Stops the destructor closing these again and makes both readers return empty at once.
    from_child_ = to_child_ = -1;
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    kill_now();
    wait();
  }
  if (from_child_ >= 0) ::close(from_child_);
  if (to_child_ >= 0) ::close(to_child_);
}

std::string ChildProcess::read_for(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::string text;
  char buffer[65536];
  while (from_child_ >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    // poll() counts in milliseconds; the last part of a wait is spun in short polls.
    pollfd p{from_child_, POLLIN, 0};
    // With 5000 microseconds left this sleeps 4 ms; below 2000 it polls without sleeping, so the
    // deadline isn't overshot by rounding.
    int rc = ::poll(&p, 1, left >= 2000 ? static_cast<int>(left / 1000) - 1 : 0);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) continue;
    ssize_t n = ::read(from_child_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

std::string ChildProcess::read_to_end() {
  std::string text;
  char buffer[65536];
  while (from_child_ >= 0) {
    ssize_t n = ::read(from_child_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

void ChildProcess::tell(std::string_view word) {
  if (to_child_ >= 0) write_all(to_child_, word);
}

void ChildProcess::kill_now() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
}

int ChildProcess::wait() {
  int status = 0;
  // A repeated call gives 0, not the first call's status.
  if (pid_ <= 0 || reaped_) return status;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  return status;
}

// "a\nb\ncu" gives "a" and "b"; the unfinished "cu" is dropped.
std::vector<std::string> complete_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

}  // namespace durability
