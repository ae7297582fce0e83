/*
 * Fills buffers with random bytes from the first source that can deliver all of them: getrandom,
 * then /dev/urandom, then a generator seeded from the clock. Each later source starts again at the
 * first byte, so a partial fill by an earlier one is overwritten.
 */
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

// The browser build's C library declares getrandom but does not have it.
#if __has_include(<sys/random.h>) && !defined(__EMSCRIPTEN__)
#include <sys/random.h>
#define ENGINE_HAVE_GETRANDOM 1
#endif

#include "engine/platform/log.h"
#include "engine/platform/random.h"

namespace engine {
namespace {

#ifdef ENGINE_HAVE_GETRANDOM
bool fill_from_getrandom(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  // A call may return fewer bytes than asked or be interrupted by a signal, so it repeats from
  // where it stopped.
  while (done < out.size()) {
    ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
#else
bool fill_from_getrandom(std::span<std::uint8_t>) { return false; }
#endif

bool fill_from_urandom(std::span<std::uint8_t> out) {
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // An error or an early end leaves `done` short, which the comparison after the close turns
    // into false.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == out.size();
}

void fill_last_resort(std::span<std::uint8_t> out) {
  static bool warned = false;
  if (!warned) {
    warned = true;
    log().warning("random: the operating system gave no random bytes; using the clock");
  }
  // Seeded once, so later calls continue the sequence instead of starting it over.
  static Random fallback(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (std::uint8_t& byte : out) byte = static_cast<std::uint8_t>(fallback.next_u32());
}

}  // namespace

void os_random_bytes(std::span<std::uint8_t> out) {
  if (out.empty()) return;
  if (fill_from_getrandom(out) || fill_from_urandom(out)) return;
  fill_last_resort(out);
}

std::uint32_t os_random_u32() {
  std::uint8_t bytes[4];
  os_random_bytes(bytes);
  // The first byte is the lowest: 01 02 00 00 gives 513.
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

}  // namespace engine
