#pragma once
// Rendering a sound recipe: sox makes each layer and mixes them; the loop
// cross-fade and the level are done here on the samples, so that a rebuild
// gives the same bytes.
#include <filesystem>

#include "tools/cooker/audio/sound_file.h"
#include "tools/cooker/audio/sound_recipe.h"

namespace cooker {

// Folds the last `fade_frames` frames into the head, so that the sound loops
// without a seam; it comes out that much shorter. Curve 'h' keeps the sum of
// the two gains at 1 (tones), 'q' keeps their power at 1 (noise).
void crossfade_loop(PcmSound& sound, std::size_t fade_frames, char curve);

double peak_db(const PcmSound& sound);  // -inf when silent
double rms_db(const PcmSound& sound);
void apply_gain_db(PcmSound& sound, double db);

// Renders into `out` (16-bit WAV, or Ogg Vorbis when the recipe says so) and
// returns its length in seconds. Work
// files go in a folder beside it and are removed. Throws CookError naming
// the recipe line whose sox run failed or clipped.
double render_sound(const SoundRecipe& recipe, const std::filesystem::path& out);

}  // namespace cooker
