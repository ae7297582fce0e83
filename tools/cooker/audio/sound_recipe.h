#pragma once
// A sound recipe, content/sounds/<name>.tsv: how sox makes one effect or
// music loop. Each line is a step name, a tab, and the step's arguments
// separated by spaces (sox arguments never hold spaces):
//   kind   sfx | music                  the id becomes <kind>/<name>
//   rate   44100                        sample rate (optional)
//   layer  synth 0.1 sine 880 fade ...  one mono layer: the sox effects after "sox -n"
//   mix    lowpass 5000 reverb 20       effects on the layers mixed together (optional)
//   loop   0.5 [h|q]                    render this much extra and cross-fade it into the head
//                                       (h: equal gain, for tones; q: equal power, for noise)
//   ogg    4                            written as Ogg Vorbis at this oggenc quality, not WAV (optional)
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cooker {

constexpr double kEffectsLoudness = -23;  // LUFS
constexpr double kLoopsLoudness = -30;    // LUFS
constexpr double kSoundPeakCeiling = -1;  // dBFS
constexpr double kSoundTolerance = 1;     // LU

struct RecipeStep {
  int line = 0;
  std::vector<std::string> args;
};

struct SoundRecipe {
  std::filesystem::path file;
  std::string name;  // the file's stem
  std::string kind;  // "sfx" or "music"
  int rate = 44100;
  std::vector<RecipeStep> layers;
  RecipeStep mix;  // line 0 when there is none
  double loop_seconds = 0;
  char loop_curve = 'h';
  int loop_line = 0;
  std::optional<double> ogg_quality;  // -1..10; none: 16-bit WAV

  std::string id() const { return kind + "/" + name; }
  // Every effect is as loud as the next, and the loops sit well under them
  // and the voices (-18): integrated loudness, EBU R128.
  double target_lufs() const { return kind == "music" ? kLoopsLoudness : kEffectsLoudness; }
  // Relative to the output folder: "music/sea.ogg", "sfx/click.wav".
  std::string cooked_file() const { return kind + "/" + name + (ogg_quality ? ".ogg" : ".wav"); }
};

// Throws CookError naming the file and line of what is wrong.
SoundRecipe read_sound_recipe(const std::filesystem::path& file);

}  // namespace cooker
