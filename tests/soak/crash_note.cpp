/*
 * Keeps a note in fixed buffers and writes it to standard error as the process dies.
 * watch_for_crashes() hooks say_note() into fatal signals, std::terminate and, under
 * AddressSanitizer, its death callback; set_crash_note() and set_crash_event() supply what it
 * prints.
 */
#include "tests/soak/crash_note.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace game::soak {

namespace {

char g_before[2048] = "";
char g_after[2048] = "";
std::atomic<long long> g_event{-1};

void put(const char* s, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void say_note() {
  if (!g_before[0]) return;
  put(g_before, std::strlen(g_before));
  const long long event = g_event.load();
  if (event >= 0) {
    // By hand: no formatting functions in a signal handler.
    char digits[24];
    // Digits come out lowest first and are then reversed: 93 is stored as 3, 9 and printed as 93.
    int n = 0;
    long long v = event;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0 && n < 23);
    char out[24];
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    put(out, static_cast<std::size_t>(n));
  }
  put(g_after, std::strlen(g_after));
}

void on_fatal_signal(int sig) {
  say_note();
  // With the default action back, the raised signal ends the process instead of coming back here.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void watch_for_crashes() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers print their report, with the stack, and end the process
  // themselves; a handler of ours would take the faults from them.
  __sanitizer_set_death_callback(say_note);
  signal(SIGABRT, on_fatal_signal);
#else
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, on_fatal_signal);
#endif
  std::set_terminate([] {
    say_note();
    // Keeps abort() from entering on_fatal_signal() and printing the note twice.
    signal(SIGABRT, SIG_DFL);
    std::abort();
  });
}

void set_crash_note(const std::string& before_event, const std::string& after_event) {
  // An empty g_before means there is no note, so it is cleared first and filled last: a crash
  // while g_after changes prints nothing.
  g_before[0] = '\0';
  std::snprintf(g_after, sizeof g_after, "%s", after_event.c_str());
  std::snprintf(g_before, sizeof g_before, "%s", before_event.c_str());
}

void clear_crash_note() {
  g_before[0] = '\0';
  g_event = -1;
}

void set_crash_event(long long event) { g_event = event; }

}  // namespace game::soak
