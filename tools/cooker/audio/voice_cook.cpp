#include "tools/cooker/audio/voice_cook.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include "tools/cooker/audio/arabic_text.h"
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

// Trims the silence espeak leaves at both ends (the end by trimming the
// reversed sound), softens the cut edges so they do not click, and brings
// every clip to the same peak level.
std::vector<std::string> finish_argv(const fs::path& in, const fs::path& out, VoiceFormat format) {
  std::vector<std::string> argv = {"sox", "-R", in.string()};
  // Speech stays clear at quality 2, and the clips are smaller than at 4.
  if (format == VoiceFormat::ogg) argv.insert(argv.end(), {"-C", "2"});
  argv.insert(argv.end(),
              {out.string(), "silence", "1",      "0.01", kSilence, "fade", "t",       "0.005", "reverse", "silence",
               "1",          "0.01",    kSilence, "fade", "t",      "0.02", "reverse", "gain",  "-n",      "-3"});
  return argv;
}

CookedAsset clip_asset(const VoiceLine& line, const fs::path& file, const fs::path& out_dir, double length) {
  CookedAsset a;
  a.id = line.id();
  a.kind = "clip";
  a.file = file.lexically_relative(out_dir).generic_string();
  a.length = length;
  return a;
}

CookedAsset copy_recording(const VoiceLine& line, const fs::path& recorded, const fs::path& dir,
                           const VoiceCookOptions& o) {
  fs::path out = dir / (line.name + recorded.extension().string());
  if (o.force || !up_to_date(out, {recorded})) {
    fs::path part = dir / (line.name + ".part" + recorded.extension().string());
    std::error_code ec;
    fs::copy_file(recorded, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, out, ec);
    if (ec) throw CookError{recorded.string(), 0, "cannot copy the recording: " + ec.message()};
  }
  remove_other_formats(dir, line.name, out);
  auto length = sound_file_seconds(out);
  if (!length || *length <= 0)
    throw CookError{recorded.string(), 0, "cannot read this recording's length (it must be Ogg Vorbis or PCM WAV)"};
  return clip_asset(line, out, o.out_dir, *length);
}

// `was_recorded`: the clip there is a copied recording, since deleted.
CookedAsset synthesise(const VoiceLine& line, const VoiceSettings& v, const fs::path& dir, const VoiceCookOptions& o,
                       bool was_recorded) {
  fs::path out = dir / (line.name + extension(o.format));
  if (!o.force && !was_recorded && up_to_date(out, line.inputs)) {
    if (auto length = sound_file_seconds(out); length && *length > 0) {
      remove_other_formats(dir, line.name, out);
      return clip_asset(line, out, o.out_dir, *length);
    }
  }
  fs::path raw = dir / (line.name + ".espeak.wav");
  fs::path part = dir / (line.name + ".part" + extension(o.format));
  auto fail = [&](const std::string& what) {
    std::error_code ec;
    fs::remove(raw, ec);
    fs::remove(part, ec);
    throw CookError{line.table.string(), line.row, line.id() + ": " + what};
  };
  ProgramRun run = run_program(espeak_argv(v, line, raw));
  if (!run.ok()) fail(run.failure);
  run = run_program(finish_argv(raw, part, o.format));
  if (!run.ok()) fail(run.failure);
  auto length = sound_file_seconds(part);
  if (!length || *length <= 0) fail("the clip came out silent");
  std::error_code ec;
  fs::remove(raw, ec);
  fs::rename(part, out, ec);
  if (ec) fail("cannot write " + out.string() + ": " + ec.message());
  remove_other_formats(dir, line.name, out);
  return clip_asset(line, out, o.out_dir, *length);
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
  std::string text = line.lang == "ar" ? arabic_for_speech(line.text) : line.text;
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
        const VoiceSettings* v = tables.settings_for(line.lang);
        if (!v) throw CookError{line.table.string(), line.row, "no voice for language " + line.lang};
        cooked[i] = synthesise(line, *v, dir, options, recorded_before.count(line.id()) > 0);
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
