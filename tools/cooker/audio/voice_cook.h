#pragma once
// Turning voice lines into clips: a recorded file when there is one,
// otherwise espeak-ng, trimmed by sox and levelled by loudness.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/cooker/audio/voice_tables.h"
#include "tools/cooker/cook_context.h"

namespace cooker {

enum class VoiceFormat { ogg, wav };

// Every clip, synthesised or recorded, is stored at the mixer's rate and
// levelled to one integrated loudness (EBU R128), within the tolerance, with
// its peak no higher than the ceiling.
constexpr int kVoiceRate = 44100;
constexpr double kVoiceLoudness = -18;    // LUFS
constexpr double kVoiceTolerance = 0.5;   // LU
constexpr double kVoicePeakCeiling = -1;  // dBFS

struct VoiceCookOptions {
  std::filesystem::path recorded_dir;  // <lang>/<name>.ogg or .wav here overrides the synthesised clip
  std::filesystem::path out_dir;       // clips go to voice/<lang>/<name>.<ext> under it
  std::filesystem::path work_dir;      // the cooker's own notes (voice/.recorded); empty: out_dir
  VoiceFormat format = VoiceFormat::ogg;
  bool force = false;
  unsigned workers = 0;  // 0: one per hardware thread
};

// The espeak-ng command that speaks `line` (or `text`) into `wav`, untrimmed.
std::vector<std::string> espeak_argv(const VoiceSettings& voice, const VoiceLine& line,
                                     const std::filesystem::path& wav);
std::vector<std::string> espeak_text_argv(const VoiceSettings& voice, const std::string& text,
                                          const std::filesystem::path& wav);

// Ogg Vorbis when this machine's sox writes it, else WAV (which the game plays too).
VoiceFormat probe_voice_format(const std::filesystem::path& scratch_dir);

// Cooks `lines` in parallel, skipping clips newer than their inputs, and
// returns their catalogue entries in the order of `lines`. Throws the
// CookError of the first failing line, naming its table and row.
std::vector<CookedAsset> cook_voice_lines(const VoiceTables& tables, const std::vector<VoiceLine>& lines,
                                          const VoiceCookOptions& options);

// Recorded files under `recorded_dir` that match no line (misspelt names).
std::vector<std::filesystem::path> unused_recordings(const std::filesystem::path& recorded_dir,
                                                     const std::vector<VoiceLine>& lines);

}  // namespace cooker
