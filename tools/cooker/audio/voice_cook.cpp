#include "tools/cooker/audio/voice_cook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>

#include "tools/cooker/audio/arabic_text.h"
#include "tools/cooker/audio/loudness.h"
#include "tools/cooker/audio/parallel_jobs.h"
#include "tools/cooker/audio/program_runner.h"
#include "tools/cooker/audio/sound_file.h"

namespace cooker {

namespace fs = std::filesystem;

namespace {

const char* extension(VoiceFormat f) { return f == VoiceFormat::ogg ? ".ogg" : ".wav"; }

fs::path recorded_file(const fs::path& dir, const VoiceLine& line) {
  if (dir.empty()) return {};
  for (const char* ext : {".ogg", ".wav"}) {
    fs::path p = dir / line.lang / (line.name + ext);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

// A clip switched between recorded and synthesised (or between formats)
// leaves its old file behind; it must not linger next to the new one.
void remove_other_formats(const fs::path& dir, const std::string& name, const fs::path& kept) {
  for (const char* ext : {".ogg", ".wav"}) {
    fs::path p = dir / (name + ext);
    std::error_code ec;
    if (p != kept) fs::remove(p, ec);
  }
}

// Below this is silence. 1% would cut soft endings such as the f of "alif"
// (about -45 dB); espeak's own tail lies near -72 dB.
constexpr const char* kSilence = "0.1%";

const std::vector<std::string> kVoiceFloatOut = {"-e", "floating-point", "-b", "32"};

// Trims the silence espeak leaves at both ends (the end by trimming the
// reversed sound), softens the cut edges so they do not click, and brings it
// to the mixer's rate: played at another rate, 22 kHz speech hisses.
std::vector<std::string> trim_argv(const fs::path& in, const fs::path& out) {
  std::vector<std::string> argv = {"sox", "-R", in.string()};
  argv.insert(argv.end(), kVoiceFloatOut.begin(), kVoiceFloatOut.end());
  argv.insert(argv.end(), {out.string(), "silence", "1",      "0.01",    kSilence,
                           "fade",       "t",       "0.005",  "reverse", "silence",
                           "1",          "0.01",    kSilence, "fade",    "t",
                           "0.02",       "reverse", "rate",   "-v",      std::to_string(kVoiceRate)});
  return argv;
}

// A recording as it is, mono at the mixer's rate.
std::vector<std::string> convert_argv(const fs::path& in, const fs::path& out) {
  std::vector<std::string> argv = {"sox", "-R", in.string()};
  argv.insert(argv.end(), kVoiceFloatOut.begin(), kVoiceFloatOut.end());
  argv.insert(argv.end(), {"-c", "1", out.string(), "rate", "-v", std::to_string(kVoiceRate)});
  return argv;
}

// Levels the sound and writes it as `out`; its length in seconds. Empty
// `failure` on success.
double finish_clip(PcmSound sound, const fs::path& out, VoiceFormat format, std::string& failure) {
  LevelResult level = level_loudness(sound, kVoiceLoudness, kVoicePeakCeiling);
  if (!(std::fabs(level.loudness - kVoiceLoudness) <= kVoiceTolerance)) {
    char what[160];
    std::snprintf(what, sizeof what, "reaches only %.1f LUFS (the voices are at %.0f) before its peak is at %.0f dB",
                  level.loudness, kVoiceLoudness, kVoicePeakCeiling);
    failure = what;
    return 0;
  }
  if (format == VoiceFormat::wav) {
    if (!write_wav16(out, sound)) failure = "cannot write " + out.string();
    return sound.seconds();
  }
  fs::path wav = fs::path(out).replace_extension(".level.wav");
  if (!write_wav16(wav, sound)) {
    failure = "cannot write " + wav.string();
    return 0;
  }
  // Synthesised speech holds nothing above 11 kHz, and quality 0 at 44.1 kHz
  // keeps it clear at the size quality 2 had at 22.05 kHz.
  ProgramRun run = run_program({"sox", "-R", wav.string(), "-C", "0", out.string()});
  std::error_code ec;
  fs::remove(wav, ec);
  if (!run.ok()) failure = run.failure;
  return sound.seconds();
}

CookedAsset clip_asset(const VoiceLine& line, const fs::path& file, const fs::path& out_dir, double length) {
  CookedAsset a;
  a.id = line.id();
  a.kind = "clip";
  a.file = file.lexically_relative(out_dir).generic_string();
  a.length = length;
  return a;
}

// A recording is levelled like the synthesised clips, but not trimmed.
CookedAsset copy_recording(const VoiceLine& line, const fs::path& recorded, const fs::path& dir,
                           const VoiceCookOptions& o) {
  fs::path out = dir / (line.name + extension(o.format));
  if (o.force || !up_to_date(out, {recorded})) {
    fs::path converted = dir / (line.name + ".recorded.wav");
    fs::path part = dir / (line.name + ".part" + extension(o.format));
    std::string failure;
    ProgramRun run = run_program(convert_argv(recorded, converted));
    if (!run.ok()) failure = run.failure;
    PcmSound sound;
    if (failure.empty() && read_wav(converted, sound, failure)) finish_clip(std::move(sound), part, o.format, failure);
    std::error_code ec;
    fs::remove(converted, ec);
    if (failure.empty()) fs::rename(part, out, ec);
    if (!failure.empty() || ec) {
      fs::remove(part, ec);
      throw CookError{recorded.string(), 0, "cannot use this recording (Ogg Vorbis or PCM WAV): " + failure};
    }
  }
  remove_other_formats(dir, line.name, out);
  auto length = sound_file_seconds(out);
  if (!length || *length <= 0) throw CookError{recorded.string(), 0, "the recording came out empty"};
  return clip_asset(line, out, o.out_dir, *length);
}

// One stretch of a line and the voice that says it.
struct Spoken {
  const VoiceSettings* voice = nullptr;
  std::string text;
};

// A pause between two voices in one clip.
constexpr double kVoiceChangeGap = 0.12;

// `was_recorded`: the clip there is a copied recording, since deleted.
CookedAsset synthesise(const VoiceLine& line, const std::vector<Spoken>& parts, const fs::path& dir,
                       const VoiceCookOptions& o, bool was_recorded) {
  fs::path out = dir / (line.name + extension(o.format));
  if (!o.force && !was_recorded && up_to_date(out, line.inputs)) {
    if (auto length = sound_file_seconds(out); length && *length > 0) {
      remove_other_formats(dir, line.name, out);
      return clip_asset(line, out, o.out_dir, *length);
    }
  }
  fs::path raw = dir / (line.name + ".espeak.wav");
  fs::path trimmed = dir / (line.name + ".trimmed.wav");
  fs::path part = dir / (line.name + ".part" + extension(o.format));
  auto fail = [&](const std::string& what) {
    std::error_code ec;
    for (const fs::path& p : {raw, trimmed, part}) fs::remove(p, ec);
    throw CookError{line.table.string(), line.row, line.id() + ": " + what};
  };
  PcmSound sound;
  for (const Spoken& spoken : parts) {
    ProgramRun run = run_program(espeak_text_argv(*spoken.voice, spoken.text, raw));
    if (!run.ok()) fail(run.failure);
    run = run_program(trim_argv(raw, trimmed));
    if (!run.ok()) fail(run.failure);
    PcmSound piece;
    std::string error;
    if (!read_wav(trimmed, piece, error)) fail(error);
    if (sound.samples.empty()) {
      sound = std::move(piece);
      continue;
    }
    sound.samples.resize(sound.samples.size() + static_cast<std::size_t>(kVoiceChangeGap * sound.rate), 0.0f);
    sound.samples.insert(sound.samples.end(), piece.samples.begin(), piece.samples.end());
  }
  std::string failure;
  finish_clip(std::move(sound), part, o.format, failure);
  if (!failure.empty()) fail(failure);
  auto length = sound_file_seconds(part);
  if (!length || *length <= 0) fail("the clip came out silent");
  std::error_code ec;
  fs::remove(raw, ec);
  fs::remove(trimmed, ec);
  fs::rename(part, out, ec);
  if (ec) fail("cannot write " + out.string() + ": " + ec.message());
  remove_other_formats(dir, line.name, out);
  return clip_asset(line, out, o.out_dir, *length);
}

// The line as its voices say it: "{name}" is the letter's name, in the Arabic voice.
std::vector<Spoken> spoken_parts(const VoiceTables& tables, const VoiceLine& line) {
  const std::string& speaker = line.speaker.empty() ? line.lang : line.speaker;
  const VoiceSettings* voice = tables.settings_for(speaker);
  if (!voice) throw CookError{line.table.string(), line.row, "no voice for language " + speaker};
  const std::size_t at = line.text.find(kLetterNamePlaceholder);
  if (at == std::string::npos) return {{voice, line.text}};
  const VoiceSettings* arabic = tables.settings_for("ar");
  if (!arabic) throw CookError{line.table.string(), line.row, "no Arabic voice for the letter's name"};
  std::vector<Spoken> parts;
  auto said = [](const std::string& t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c < 0; });
  };
  const std::string before = line.text.substr(0, at);
  const std::string after = line.text.substr(at + std::string(kLetterNamePlaceholder).size());
  if (said(before)) parts.push_back({voice, before});
  parts.push_back({arabic, line.letter_name});
  if (said(after)) parts.push_back({voice, after});
  return parts;
}

// The ids whose cooked clip is a copied recording, kept from one cook to the
// next: a copy is newer than the tables, and would pass for up to date once
// its recording is gone.
fs::path recorded_list(const VoiceCookOptions& o) {
  return (o.work_dir.empty() ? o.out_dir : o.work_dir) / "voice" / ".recorded";
}

std::set<std::string> read_recorded_list(const VoiceCookOptions& o) {
  std::set<std::string> ids;
  std::ifstream in(recorded_list(o));
  for (std::string id; std::getline(in, id);)
    if (!id.empty()) ids.insert(id);
  return ids;
}

void write_recorded_list(const VoiceCookOptions& o, const std::set<std::string>& ids) {
  std::error_code ec;
  fs::create_directories(recorded_list(o).parent_path(), ec);
  std::ofstream out(recorded_list(o), std::ios::trunc);
  for (const auto& id : ids) out << id << "\n";
  if (!out.flush()) throw CookError{recorded_list(o).string(), 0, "cannot write the list of recorded clips"};
}

}  // namespace

std::vector<std::string> espeak_argv(const VoiceSettings& v, const VoiceLine& line, const fs::path& wav) {
  return espeak_text_argv(v, line.text, wav);
}

std::vector<std::string> espeak_text_argv(const VoiceSettings& v, const std::string& said, const fs::path& wav) {
  std::string text = v.lang == "ar" ? arabic_for_speech(said) : said;
  if (!text.empty() && text[0] == '-') text.insert(0, " ");  // never taken for an option
  return {"espeak-ng", "-b",
          "1",         "-z",
          "-v",        v.voice,
          "-s",        std::to_string(v.speed),
          "-p",        std::to_string(v.pitch),
          "-g",        std::to_string(v.word_gap),
          "-w",        wav.string(),
          text};
}

VoiceFormat probe_voice_format(const fs::path& scratch_dir) {
  std::error_code ec;
  fs::create_directories(scratch_dir, ec);
  fs::path probe = scratch_dir / ".probe.ogg";
  ProgramRun run =
      run_program({"sox", "-R", "-n", "-r", "22050", "-c", "1", probe.string(), "synth", "0.05", "sine", "440"});
  bool ogg = run.ok() && ogg_vorbis_seconds(probe).value_or(0) > 0;
  fs::remove(probe, ec);
  return ogg ? VoiceFormat::ogg : VoiceFormat::wav;
}

std::vector<CookedAsset> cook_voice_lines(const VoiceTables& tables, const std::vector<VoiceLine>& lines,
                                          const VoiceCookOptions& options) {
  // Folders first, so the workers never race to make them.
  std::set<std::string> langs;
  for (const auto& line : lines) langs.insert(line.lang);
  for (const auto& lang : langs) {
    std::error_code ec;
    fs::create_directories(options.out_dir / "voice" / lang, ec);
    if (ec) throw CookError{(options.out_dir / "voice" / lang).string(), 0, "cannot make the folder: " + ec.message()};
  }
  std::set<std::string> recorded_before = read_recorded_list(options);
  std::vector<fs::path> recordings(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) recordings[i] = recorded_file(options.recorded_dir, lines[i]);

  std::set<std::string> recorded_now = recorded_before;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (recordings[i].empty())
      recorded_now.erase(lines[i].id());
    else
      recorded_now.insert(lines[i].id());
  }
  // Until every clip is made, both the old copies and the new ones count as recorded.
  std::set<std::string> either = recorded_before;
  either.insert(recorded_now.begin(), recorded_now.end());
  if (either != recorded_before) write_recorded_list(options, either);

  std::vector<CookedAsset> cooked(lines.size());
  run_parallel(
      lines.size(),
      [&](std::size_t i) {
        const VoiceLine& line = lines[i];
        fs::path dir = options.out_dir / "voice" / line.lang;
        if (!recordings[i].empty()) {
          cooked[i] = copy_recording(line, recordings[i], dir, options);
          return;
        }
        cooked[i] = synthesise(line, spoken_parts(tables, line), dir, options, recorded_before.count(line.id()) > 0);
      },
      options.workers);

  if (recorded_now != either) write_recorded_list(options, recorded_now);
  return cooked;
}

std::vector<fs::path> unused_recordings(const fs::path& recorded_dir, const std::vector<VoiceLine>& lines) {
  std::set<std::pair<std::string, std::string>> known;
  for (const auto& line : lines) known.insert({line.lang, line.name});
  std::vector<fs::path> unused;
  std::error_code ec;
  for (const auto& lang_dir : fs::directory_iterator(recorded_dir, ec)) {
    if (!lang_dir.is_directory()) continue;
    std::string lang = lang_dir.path().filename().string();
    for (const auto& f : fs::directory_iterator(lang_dir.path(), ec)) {
      std::string ext = f.path().extension().string();
      if (ext != ".ogg" && ext != ".wav") continue;
      if (!known.count({lang, f.path().stem().string()})) unused.push_back(f.path());
    }
  }
  std::sort(unused.begin(), unused.end());
  return unused;
}

}  // namespace cooker
