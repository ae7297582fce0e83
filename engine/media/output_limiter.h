#pragma once
// Keeps the mixed output under full scale. Every channel plays at
// kMixHeadroom of its volume, so a voice, a pick-up sound and the music
// together stay clear of clipping; what rises above the knee anyway (more
// sounds at once) is bent smoothly towards the ceiling instead of being cut.
#include <cstddef>
#include <cstdint>

namespace engine {

constexpr float kMixHeadroom = 0.5f;      // -6 dB on every channel
constexpr float kLimiterKnee = 0.5f;      // -6 dBFS: quieter samples pass unchanged
constexpr float kLimiterCeiling = 0.94f;  // about -0.5 dBFS: never reached

// One sample, full scale ±1: unchanged up to the knee, then a soft curve
// (slope 1 at the knee, rising ever slower) that stays below the ceiling.
float limit_sample(float x);

// Interleaved 16-bit samples, in place.
void limit_samples(std::int16_t* samples, std::size_t count);

}  // namespace engine
