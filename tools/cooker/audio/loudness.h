#pragma once
// EBU R128 loudness (libebur128), so that clips of one kind sound equally
// loud however their peaks lie.
#include "tools/cooker/audio/sound_file.h"

namespace cooker {

// Integrated loudness in LUFS; -inf when silent. A sound shorter than one
// 400 ms gating block is measured over that block, as heard followed by
// silence.
double integrated_loudness(const PcmSound& sound);

struct LevelResult {
  double gain_db = 0;
  double loudness = 0;  // LUFS after the gain
  double peak_db = 0;   // highest sample after the gain, dBFS
};

// Brings `sound` to `target_lufs`, but its peak no higher than `ceiling_db`
// (the loudness then stays below the target). Silence is left alone.
LevelResult level_loudness(PcmSound& sound, double target_lufs, double ceiling_db);

}  // namespace cooker
