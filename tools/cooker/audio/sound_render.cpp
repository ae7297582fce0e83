/*
 * Renders a recipe through a chain of sox runs, then finishes the samples in memory. Each layer
 * becomes a float WAV in a work folder, the layers are mixed if need be, and the result is read
 * back as a PcmSound. The loop cross-fade comes before the levelling, so loudness and peak are
 * judged on the sound that will really be played. The finished clip is written under a temporary
 * name and renamed into place last.
 */
#include "tools/cooker/audio/sound_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <system_error>

#include "tools/cooker/audio/loudness.h"
#include "tools/cooker/audio/program_runner.h"
#include "tools/cooker/cook_context.h"

namespace cooker {

namespace fs = std::filesystem;

// With 10 frames and a fade of 4, frames 6 to 9 are blended into 0 to 3 and 6 frames remain.
// Playback then wraps from frame 5 to a head that starts out almost entirely as old frame 6, its
// natural successor.
void crossfade_loop(PcmSound& sound, std::size_t fade_frames, char curve) {
  const std::size_t channels = static_cast<std::size_t>(std::max(sound.channels, 1));
  const std::size_t frames = sound.frames();
  // At most half the sound may fade, so the head being written and the tail being read never
  // overlap. A longer fade leaves the sound unchanged, without an error.
  if (fade_frames == 0 || fade_frames * 2 > frames) return;
  const std::size_t length = frames - fade_frames;
  for (std::size_t t = 0; t < fade_frames; ++t) {
    // The half-frame offset makes the weights symmetric: 4 frames give 0.125, 0.375, 0.625 and
    // 0.875.
    double w = (static_cast<double>(t) + 0.5) / static_cast<double>(fade_frames);
    // Halfway through, 'q' gives both gains about 0.707, whose squares add up to 1, and 'h' gives
    // both 0.5.
    double in = curve == 'q' ? std::sin(w * std::numbers::pi / 2) : 0.5 - 0.5 * std::cos(w * std::numbers::pi);
    double out = curve == 'q' ? std::cos(w * std::numbers::pi / 2) : 1 - in;
    for (std::size_t c = 0; c < channels; ++c) {
      float& head = sound.samples[t * channels + c];
      float tail = sound.samples[(length + t) * channels + c];
      head = static_cast<float>(head * in + tail * out);
    }
  }
  sound.samples.resize(length * channels);
}

double peak_db(const PcmSound& sound) {
  float peak = 0;
  for (float v : sound.samples) peak = std::max(peak, std::fabs(v));
  // A peak of 1 is 0 dB and 0.5 is about -6 dB; silence is handled apart because zero has no
  // logarithm.
  return peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

double rms_db(const PcmSound& sound) {
  if (sound.samples.empty()) return -std::numeric_limits<double>::infinity();
  double sum = 0;
  for (float v : sound.samples) sum += static_cast<double>(v) * v;
  double rms = std::sqrt(sum / static_cast<double>(sound.samples.size()));
  return rms > 0 ? 20 * std::log10(rms) : -std::numeric_limits<double>::infinity();
}

void apply_gain_db(PcmSound& sound, double db) {
  // Amplitude, not power, hence 20: +20 dB multiplies by 10. Nothing is clamped here.
  const double factor = std::pow(10.0, db / 20);
  for (float& v : sound.samples) v = static_cast<float>(v * factor);
}

namespace {

// The destructor removes the folder when a CookError leaves render_sound too. The error_code
// overload keeps a failed removal from throwing during that unwinding.
struct WorkDir {
  fs::path path;
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A run that succeeds can still be refused: its output is searched for sox's clipping warning.
void run_step(const SoundRecipe& r, int line, const std::vector<std::string>& argv) {
  ProgramRun run = run_program(argv);
  if (!run.ok()) throw CookError{r.file.string(), line, run.failure};
  // Clipping is harsh, and sox only warns about it.
  if (run.output.find("clipped") != std::string::npos)
    throw CookError{r.file.string(), line, "sox clipped samples here; lower the level on this line"};
}

const std::vector<std::string> kFloatOut = {"-e", "floating-point", "-b", "32"};

}  // namespace

double render_sound(const SoundRecipe& r, const fs::path& out) {
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  WorkDir work{out.parent_path() / ("." + r.name + ".work")};
  // Clears what an interrupted run may have left behind. Each call resets `ec`, so the check below
  // sees only the last one.
  fs::remove_all(work.path, ec);
  fs::create_directories(work.path, ec);
  if (ec) throw CookError{work.path.string(), 0, "cannot make the work folder: " + ec.message()};

  std::vector<fs::path> layers;
  for (std::size_t i = 0; i < r.layers.size(); ++i) {
    fs::path layer = work.path / ("layer_" + std::to_string(i + 1) + ".wav");
    // sox takes format options before the file they describe and effects after the output, so the
    // order of these pushes matters. -R makes its random numbers repeatable, which noise layers
    // need to come out the same on every build.
    std::vector<std::string> argv = {"sox", "-R", "-r", std::to_string(r.rate), "-c", "1", "-n"};
    argv.insert(argv.end(), kFloatOut.begin(), kFloatOut.end());
    argv.push_back(layer.string());
    argv.insert(argv.end(), r.layers[i].args.begin(), r.layers[i].args.end());
    run_step(r, r.layers[i].line, argv);
    layers.push_back(layer);
  }
  // A single layer without mix effects is used as it is, saving a sox run.
  fs::path mixed = layers.front();
  if (layers.size() > 1 || !r.mix.args.empty()) {
    mixed = work.path / "mix.wav";
    std::vector<std::string> argv = {"sox", "-R"};
    if (layers.size() > 1) argv.push_back("-m");  // each layer scaled by 1/n, so the sum cannot clip
    for (const auto& l : layers) argv.push_back(l.string());
    argv.insert(argv.end(), kFloatOut.begin(), kFloatOut.end());
    argv.push_back(mixed.string());
    argv.insert(argv.end(), r.mix.args.begin(), r.mix.args.end());
    // Without a mix line, a failure here is reported at the first layer.
    run_step(r, r.mix.line > 0 ? r.mix.line : r.layers.front().line, argv);
  }

  PcmSound sound;
  std::string error;
  if (!read_wav(mixed, sound, error)) throw CookError{r.file.string(), 0, "cannot read what sox made: " + error};
  if (r.loop_seconds > 0) {
    auto fade = static_cast<std::size_t>(std::lround(r.loop_seconds * sound.rate));
    // crossfade_loop would silently skip such a fade, so it is refused here. A 0.5 s fade at 44100
    // Hz is 22050 frames and needs a sound of at least 44100.
    if (fade * 2 > sound.frames())
      throw CookError{r.file.string(), r.loop_line, "the sound must be at least twice as long as the cross-fade"};
    crossfade_loop(sound, fade, r.loop_curve);
  }
  double peak = peak_db(sound);
  if (!std::isfinite(peak)) throw CookError{r.file.string(), 0, "the recipe makes only silence"};
  LevelResult level = level_loudness(sound, r.target_lufs(), kSoundPeakCeiling);
  // Written as a negated <= so that a NaN loudness fails as well. An effect passes from -24 to -22
  // LUFS.
  if (!(std::fabs(level.loudness - r.target_lufs()) <= kSoundTolerance)) {
    char what[160];
    std::snprintf(what, sizeof what, "reaches only %.1f LUFS (the %s are at %.0f) before its peak is at %.0f dB",
                  level.loudness, r.kind == "music" ? "loops" : "effects", r.target_lufs(), kSoundPeakCeiling);
    throw CookError{r.file.string(), 0, what};
  }

  // It sits in the same folder as `out` and keeps the extension, as in "sea.part.ogg". A failed
  // write therefore never leaves a broken clip under the final name, where the next cook could
  // take it for finished.
  fs::path part = out.parent_path() / (r.name + ".part" + out.extension().string());
  if (r.ogg_quality) {
    const fs::path wav = work.path / "final.wav";
    if (!write_wav16(wav, sound)) throw CookError{out.string(), 0, "cannot write the sound"};
    char quality[16];
    std::snprintf(quality, sizeof quality, "%g", *r.ogg_quality);
    // A fixed stream serial: the same recipe gives the same bytes every build.
    ProgramRun run = run_program({"oggenc", "-Q", "-q", quality, "-s", "1", "-o", part.string(), wav.string()});
    if (!run.ok()) throw CookError{r.file.string(), 0, "oggenc: " + run.failure};
  } else if (!write_wav16(part, sound)) {
    throw CookError{out.string(), 0, "cannot write the sound"};
  }
  fs::rename(part, out, ec);
  if (ec) throw CookError{out.string(), 0, "cannot write the sound: " + ec.message()};
  // Counted from the samples after the cross-fade has shortened them.
  return sound.seconds();
}

}  // namespace cooker
