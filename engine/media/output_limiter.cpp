/*
 * Bends loud samples towards the ceiling and leaves quiet ones untouched.
 */
#include "engine/media/output_limiter.h"

#include <cmath>

namespace engine {

float limit_sample(float x) {
  const float size = std::fabs(x);
  if (size <= kLimiterKnee) return x;
  const float room = kLimiterCeiling - kLimiterKnee;
  // Dividing by room gives slope 1 at the knee. Size 1.0 gives tanh(0.5 / 0.44), about 0.813, so
  // the result is about 0.858.
  const float bent = kLimiterKnee + room * std::tanh((size - kLimiterKnee) / room);
  return x < 0 ? -bent : bent;
}

void limit_samples(std::int16_t* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const float x = static_cast<float>(samples[i]) / 32768.0f;
    if (std::fabs(x) <= kLimiterKnee) continue;
    samples[i] = static_cast<std::int16_t>(std::lround(limit_sample(x) * 32768.0f));
  }
}

}  // namespace engine
