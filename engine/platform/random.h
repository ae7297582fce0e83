#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The game's shared generator: xoshiro256** seeded through splitmix64, with
// its own mappings to ranges so a seed gives the same numbers on every
// machine and standard library (the standard distributions do not promise
// that). Not for secrets; see os_random_bytes().
class Random {
 public:
  explicit Random(std::uint64_t seed_value = 0) { seed(seed_value); }

  void seed(std::uint64_t seed_value);

  std::uint64_t next_u64();
  std::uint32_t next_u32() { return static_cast<std::uint32_t>(next_u64() >> 32); }

  // Uniform in [min_inclusive, max_exclusive); min_inclusive when the range is empty.
  int range_int(int min_inclusive, int max_exclusive);

  // Uniform over [min, max], both ends included: the fraction is k / 2^24 for
  // a uniform k in 0..2^24, so k = 0 gives exactly min and k = 2^24 exactly
  // max (each with chance 1 / (2^24 + 1)). Gives min when max <= min or
  // either bound is NaN. Bounds are expected to be finite.
  float range_float(float min, float max);

 private:
  // Uniform in [0, bound) without bias; bound > 0.
  std::uint32_t below(std::uint32_t bound);

  std::uint64_t state_[4];
};

// The process-wide generator, seeded from the operating system on first use;
// tests call random().seed(n) to make a run repeatable.
Random& random();

// Bytes from the operating system's cryptographic source: getrandom(2),
// then /dev/urandom. Never fails: if both are unavailable (not seen on any
// supported system) it warns once in log() and falls back to a clock-seeded
// generator, because the game uses these bytes only to shuffle.
void os_random_bytes(std::span<std::uint8_t> out);
std::uint32_t os_random_u32();

}  // namespace engine
