// The voice stage: every spoken clip of the game, in English and Arabic.
#include <chrono>
#include <iostream>

#include "tools/cooker/audio/voice_cook.h"
#include "tools/cooker/stages.h"

namespace cooker {

// The letters table has to be present before this runs, because the voice tables are checked
// against it. That check comes before sox is probed, so a mistake in a table stops the stage
// before any clip is made.
std::vector<CookedAsset> cook_voices(const CookContext& ctx) {
  if (!ctx.letters) throw CookError{"", 0, "the voices need the letters table"};
  auto start = std::chrono::steady_clock::now();
  std::filesystem::path voice_dir = ctx.content_dir / "voice";
  VoiceTables tables = load_voice_tables(voice_dir, *ctx.letters);
  VoiceCookOptions options;
  options.recorded_dir = voice_dir;
  options.out_dir = ctx.out_dir;
  options.work_dir = work_folder(ctx);
  // One probe settles the format asked for throughout the run, rather than testing sox again for
  // each line.
  options.format = probe_voice_format(work_folder(ctx) / "voice");
  options.force = ctx.force;
  if (options.format == VoiceFormat::wav)
    std::cerr << "voices: this sox cannot write Ogg Vorbis, so the clips are WAV\n";
  // A stray recording is only a warning: the cook goes on without it.
  for (const auto& stray : unused_recordings(voice_dir, tables.lines))
    std::cerr << "voices: warning: " << stray.string() << " has the name of no clip and is not used\n";
  auto assets = cook_voice_lines(tables, tables.lines, options);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "voices: " << assets.size() << " clips in " << seconds << " s\n";
  return assets;
}

}  // namespace cooker
