#include "engine/platform/random.h"

namespace engine {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint32_t float_steps = 1u << 24;

}  // namespace

void Random::seed(std::uint64_t seed_value) {
  // splitmix64 never gives four zero words, which xoshiro cannot leave.
  for (std::uint64_t& word : state_) word = splitmix64(seed_value);
}

std::uint64_t Random::next_u64() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

// Multiply-and-shift with rejection of the short first slice (Lemire), so
// every value below `bound` is equally likely.
std::uint32_t Random::below(std::uint32_t bound) {
  std::uint64_t product = std::uint64_t{next_u32()} * bound;
  auto low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = std::uint64_t{next_u32()} * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

int Random::range_int(int min_inclusive, int max_exclusive) {
  if (max_exclusive <= min_inclusive) return min_inclusive;
  const auto span = static_cast<std::uint32_t>(std::int64_t{max_exclusive} - min_inclusive);
  return static_cast<int>(std::int64_t{min_inclusive} + below(span));
}

float Random::range_float(float min, float max) {
  if (!(max > min)) return min;
  const std::uint32_t k = below(float_steps + 1);
  if (k == 0) return min;
  if (k == float_steps) return max;
  // Double keeps max - min finite and IEEE rounding keeps this the same everywhere.
  const double t = static_cast<double>(k) / float_steps;
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  const auto f = static_cast<float>(value);
  return f < min ? min : (f > max ? max : f);
}

Random& random() {
  static Random instance(std::uint64_t{os_random_u32()} << 32 | os_random_u32());
  return instance;
}

}  // namespace engine
