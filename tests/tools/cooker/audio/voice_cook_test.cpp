#include "tools/cooker/audio/voice_cook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/clip_length.h"
#include "tests/tools/cooker/audio/audio_test_support.h"
#include "tools/cooker/audio/loudness.h"
#include "tools/cooker/audio/sound_render.h"

namespace cooker {
namespace {

using test_support::TempFolder;
using testing::content_dir;
using testing::real_letters;

const VoiceTables& real_tables() {
  static const VoiceTables tables = load_voice_tables(content_dir() / "voice", real_letters());
  return tables;
}

std::vector<VoiceLine> lines_named(const VoiceTables& tables, const std::vector<std::string>& ids) {
  std::vector<VoiceLine> out;
  for (const auto& id : ids)
    for (const auto& line : tables.lines)
      if (line.id() == id) out.push_back(line);
  EXPECT_EQ(out.size(), ids.size());
  return out;
}

VoiceCookOptions options_for(const TempFolder& folder) {
  VoiceCookOptions o;
  o.recorded_dir = folder.path() / "recorded";
  o.out_dir = folder.path() / "out";
  o.format = probe_voice_format(folder.path() / "out");
  o.workers = 2;
  return o;
}

double peak_of(const PcmSound& s, std::size_t from_frame) {
  float peak = 0;
  for (std::size_t i = from_frame * static_cast<std::size_t>(s.channels); i < s.samples.size(); ++i)
    peak = std::max(peak, std::fabs(s.samples[i]));
  return peak;
}

// The first and the last letter's clips, one per language, cooked for real.
TEST(VoiceCook, ClipsAreAudibleTrimmedAndKnowTheirLength) {
  TempFolder folder;
  VoiceCookOptions o = options_for(folder);
  auto lines = lines_named(real_tables(), {"voice/ar/letter_1", "voice/en/animal_28"});
  auto assets = cook_voice_lines(real_tables(), lines, o);
  ASSERT_EQ(assets.size(), 2u);
  for (std::size_t i = 0; i < assets.size(); ++i) {
    const CookedAsset& a = assets[i];
    SCOPED_TRACE(a.id);
    EXPECT_EQ(a.id, lines[i].id());
    EXPECT_EQ(a.kind, "clip");
    std::filesystem::path file = o.out_dir / a.file;
    ASSERT_TRUE(std::filesystem::exists(file)) << a.file;
    // The length in the catalogue is the sound's own, as an independent decoder measures it.
    PcmSound sound = testing::decode(file, folder);
    EXPECT_GT(a.length, 0.25);
    EXPECT_NEAR(a.length, sound.seconds(), 0.002);
    EXPECT_NEAR(a.length, engine::clip_length_seconds(file.string()), 0.01);
    // Stored at the mixer's rate, levelled by loudness with room under full scale;
    // the end is speech, not the silence espeak leaves.
    EXPECT_EQ(sound.rate, kVoiceRate);
    EXPECT_NEAR(integrated_loudness(sound), kVoiceLoudness, 1.0);
    EXPECT_LT(20 * std::log10(peak_of(sound, 0)), kVoicePeakCeiling + 0.5);
    std::size_t last_50ms = sound.frames() - static_cast<std::size_t>(sound.rate / 20);
    EXPECT_GT(peak_of(sound, last_50ms), 0.005) << "the last 50 ms are silent";
    // And shorter than what espeak says untrimmed (much shorter in Arabic, which ends in 0.15 s of hush).
    std::filesystem::path raw = folder.path() / "raw.wav";
    ASSERT_TRUE(run_program(espeak_argv(*real_tables().settings_for(lines[i].lang), lines[i], raw)).ok());
    EXPECT_LT(a.length, wav_seconds(raw).value_or(0));
  }

  // A second cook finds the clips up to date and leaves them alone.
  auto made_at = std::filesystem::last_write_time(o.out_dir / assets[0].file);
  auto again = cook_voice_lines(real_tables(), lines, o);
  EXPECT_EQ(std::filesystem::last_write_time(o.out_dir / assets[0].file), made_at);
  EXPECT_DOUBLE_EQ(again[0].length, assets[0].length);
}

TEST(VoiceCook, RecordedFileWinsOverTheSynthesisedClip) {
  TempFolder folder;
  VoiceCookOptions o = options_for(folder);
  auto lines = lines_named(real_tables(), {"voice/ar/letter_1"});
  auto synthesised = cook_voice_lines(real_tables(), lines, o);

  // Recorded in the format the synthesised clip has, so only the content tells them apart.
  const std::string ext = o.format == VoiceFormat::ogg ? ".ogg" : ".wav";
  std::filesystem::create_directories(o.recorded_dir / "ar");
  std::filesystem::path recorded = o.recorded_dir / "ar" / ("letter_1" + ext);
  auto record = [&] {
    ASSERT_TRUE(
        run_program({"sox", "-R", "-n", "-r", "22050", "-c", "1", recorded.string(), "synth", "0.75", "sine", "440"})
            .ok());
  };
  record();
  auto assets = cook_voice_lines(real_tables(), lines, o);
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0].id, "voice/ar/letter_1");
  EXPECT_EQ(assets[0].file, "voice/ar/letter_1" + ext);
  EXPECT_NEAR(assets[0].length, 0.75, 1e-3);
  // Not trimmed, but at the mixer's rate and as loud as the synthesised clips.
  PcmSound sound = testing::decode(o.out_dir / assets[0].file, folder);
  EXPECT_EQ(sound.rate, kVoiceRate);
  EXPECT_NEAR(sound.seconds(), 0.75, 1e-3);
  EXPECT_NEAR(integrated_loudness(sound), kVoiceLoudness, 1.0);

  // Without the recording the clip is synthesised again, though the copy is newer than the tables.
  std::filesystem::remove(recorded);
  auto back = cook_voice_lines(real_tables(), lines, o);
  EXPECT_EQ(back[0].file, synthesised[0].file);
  EXPECT_NEAR(back[0].length, synthesised[0].length, 1e-6);

  // A recording with no clip of its name is reported, not used.
  record();
  std::filesystem::rename(recorded, o.recorded_dir / "ar" / ("leter_1" + ext));
  auto unused = unused_recordings(o.recorded_dir, real_tables().lines);
  ASSERT_EQ(unused.size(), 1u);
  EXPECT_EQ(unused[0].filename(), "leter_1" + ext);
}

TEST(VoiceCook, FailingSynthesisNamesTheTableAndRow) {
  VoiceTables tables = real_tables();
  for (auto& v : tables.voices)
    if (v.lang == "ar") v.voice = "zz-missing";  // ("no-..." would be Norwegian)
  TempFolder folder;
  auto lines = lines_named(tables, {"voice/en/animal_1", "voice/ar/p3_1_2"});
  try {
    cook_voice_lines(tables, lines, options_for(folder));
    ADD_FAILURE() << "no error";
  } catch (const CookError& e) {
    EXPECT_EQ(e.file, (content_dir() / "voice" / "words.tsv").string());
    EXPECT_EQ(e.row, lines[1].row);
    EXPECT_NE(e.message.find("voice/ar/p3_1_2"), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("espeak-ng"), std::string::npos) << e.message;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out" / "voice" / "ar" / "p3_1_2.espeak.wav"));
}

}  // namespace
}  // namespace cooker
