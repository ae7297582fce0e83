/*
 * Measures integrated loudness with libebur128 and applies one gain to the whole sound. Levelling
 * takes both loudness and peak before changing any sample, then works out the new figures from the
 * gain.
 */
#include "tools/cooker/audio/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "tools/cooker/audio/sound_render.h"

namespace cooker {

double integrated_loudness(const PcmSound& sound) {
  // Also the answer for an empty sound, a bad format or a library failure, so callers need just
  // one isfinite test.
  constexpr double kSilent = -std::numeric_limits<double>::infinity();
  if (sound.rate <= 0 || sound.channels <= 0 || sound.samples.empty()) return kSilent;
  const auto channels = static_cast<unsigned>(sound.channels);
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
      ebur128_init(channels, static_cast<unsigned long>(sound.rate), EBUR128_MODE_I),
      [](ebur128_state* s) { ebur128_destroy(&s); });
  if (!state) return kSilent;
  if (ebur128_add_frames_float(state.get(), sound.samples.data(), sound.frames()) != EBUR128_SUCCESS) return kSilent;
  // At 48000 Hz this is 19200 frames. The padding goes to the meter alone; the sound keeps its
  // length.
  const std::size_t block = static_cast<std::size_t>(sound.rate) * 4 / 10;
  if (sound.frames() < block) {
    std::vector<float> silence((block - sound.frames()) * channels, 0.0f);
    ebur128_add_frames_float(state.get(), silence.data(), block - sound.frames());
  }
  double lufs = kSilent;
  if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs)) return kSilent;
  return lufs;
}

LevelResult level_loudness(PcmSound& sound, double target_lufs, double ceiling_db) {
  LevelResult r;
  const double loudness = integrated_loudness(sound);
  const double peak = peak_db(sound);
  if (!std::isfinite(loudness) || !std::isfinite(peak)) {
    r.loudness = loudness;
    r.peak_db = peak;
    return r;
  }
  // The smaller gain wins. With target -16, loudness -23, ceiling -1 and peak -3, the target asks
  // for +7 dB but the peak allows +2, so the result is -21 LUFS peaking at -1 dB.
  r.gain_db = std::min(target_lufs - loudness, ceiling_db - peak);
  apply_gain_db(sound, r.gain_db);
  r.loudness = loudness + r.gain_db;
  r.peak_db = peak + r.gain_db;
  return r;
}

}  // namespace cooker
