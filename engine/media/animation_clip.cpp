/*
 * Samples animation data at a clip's local time: vector keys are blended, while a sprite key holds
 * until the next one. The binary searches need keys sorted by time.
 */
#include "engine/media/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 AnimationTrack::sample(float time) const {
  if (keys.empty()) return {};
  // Written so that NaN lands on the first key instead of past the last.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const VectorKey& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  // Keys at 1 and 3 sampled at 1.5 give f = 0.5 / 2 = 0.25.
  float f = span > 0 ? (time - prev->time) / span : 1.0f;
  return lerp(prev->value, next->value, f);
}

const std::string* AnimationTrack::sprite_at(float time) const {
  if (sprites.empty()) return nullptr;
  auto next =
      std::upper_bound(sprites.begin(), sprites.end(), time, [](float t, const SpriteKey& k) { return t < k.time; });
  // A time before the first key already shows its sprite.
  return next == sprites.begin() ? &sprites.front().sprite : &(next - 1)->sprite;
}

float AnimationClip::local_time(double elapsed) const {
  if (!(length > 0) || !(elapsed > 0) || !std::isfinite(elapsed)) return 0;
  if (!loop) return static_cast<float>(std::min<double>(elapsed, length));
  // With length 2, an elapsed 5 gives 1 here, while a clip that does not loop holds at 2.
  return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

}  // namespace engine
