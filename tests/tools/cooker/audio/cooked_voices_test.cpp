// The clips as the build cooked them for the game: every kind at its own
// loudness, the voices at the mixer's rate, and every letter's name its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/tools/cooker/audio/audio_test_support.h"
#include "tools/cooker/audio/loudness.h"
#include "tools/cooker/audio/parallel_jobs.h"
#include "tools/cooker/audio/sound_recipe.h"
#include "tools/cooker/audio/sound_render.h"
#include "tools/cooker/audio/voice_cook.h"

namespace cooker {
namespace {

struct CookedClip {
  std::string id;
  std::filesystem::path file;
  PcmSound sound;
  double loudness = 0;
};

// Every clip of the catalogue whose id starts with `prefix`, decoded.
std::vector<CookedClip> cooked_clips(const std::string& prefix, const test_support::TempFolder& folder) {
  const std::filesystem::path catalogue = LDG_COOKED_CATALOGUE;
  std::ifstream in(catalogue);
  EXPECT_TRUE(in) << catalogue;
  std::vector<CookedClip> clips;
  if (!in) return clips;
  const nlohmann::json cooked = nlohmann::json::parse(in);
  for (const auto& a : cooked.at("assets"))
    if (a.at("kind").get<std::string>() == "clip" && a.at("id").get<std::string>().rfind(prefix, 0) == 0)
      clips.push_back({a.at("id"), catalogue.parent_path() / a.at("file").get<std::string>(), {}, 0});
  run_parallel(clips.size(), [&](std::size_t i) {
    const std::filesystem::path wav = folder.path() / (std::to_string(i) + ".wav");
    ProgramRun run = run_program({"sox", clips[i].file.string(), "-e", "floating-point", "-b", "32", wav.string()});
    std::string error;
    if (run.ok() && read_wav(wav, clips[i].sound, error)) clips[i].loudness = integrated_loudness(clips[i].sound);
  });
  return clips;
}

TEST(CookedVoices, EveryClipIsAtTheVoicesLoudnessAndTheMixersRate) {
  test_support::TempFolder folder;
  std::vector<CookedClip> clips = cooked_clips("voice/", folder);
  ASSERT_FALSE(clips.empty());
  std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a.loudness < b.loudness; });
  double worst_peak = -100;
  for (const auto& c : clips) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.sound.rate, kVoiceRate);
    EXPECT_NEAR(c.loudness, kVoiceLoudness, 1.0);
    worst_peak = std::max(worst_peak, peak_db(c.sound));
  }
  // The loudness table: the quietest and loudest few, and the spread.
  std::printf("%zu voice clips, target %.1f LUFS, peaks up to %.2f dBFS\n", clips.size(), kVoiceLoudness, worst_peak);
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (i < 3 || i + 3 >= clips.size()) std::printf("  %-32s %7.2f LUFS\n", clips[i].id.c_str(), clips[i].loudness);
  EXPECT_LT(worst_peak, 0.0) << "a clip reaches full scale";
}

// The loudness table: every clip the game plays, by kind, against that kind's
// target (the effects include the animals' calls and stings).
TEST(CookedClips, EveryKindIsWithinOneLUOfItsOwnLoudness) {
  struct Kind {
    const char* prefix;
    double target;
  } kinds[] = {{"voice/", kVoiceLoudness}, {"sfx/", kEffectsLoudness}, {"music/", kLoopsLoudness}};
  test_support::TempFolder folder;
  std::printf("%-8s %7s %6s %8s %8s %8s\n", "kind", "target", "clips", "quietest", "loudest", "worst LU");
  for (const Kind& kind : kinds) {
    std::vector<CookedClip> clips = cooked_clips(kind.prefix, folder);
    EXPECT_FALSE(clips.empty()) << kind.prefix;
    if (clips.empty()) continue;
    double quietest = 0, loudest = -100, worst = 0;
    for (const auto& c : clips) {
      EXPECT_NEAR(c.loudness, kind.target, 1.0) << c.id;
      quietest = std::min(quietest, c.loudness);
      loudest = std::max(loudest, c.loudness);
      worst = std::max(worst, std::fabs(c.loudness - kind.target));
    }
    std::printf("%-8s %7.1f %6zu %8.2f %8.2f %8.2f\n", kind.prefix, kind.target, clips.size(), quietest, loudest,
                worst);
    if (clips.size() <= 30)
      for (const auto& c : clips) std::printf("    %-24s %7.2f LUFS\n", c.id.c_str(), c.loudness);
  }
}

// Two letters never share a name, nor a completion speech: not in either
// language, not even as bytes.
TEST(CookedVoices, EveryLetterSaysItsOwnName) {
  test_support::TempFolder folder;
  for (const std::string clip : {"en/letter_", "ar/letter_", "en/complete_", "ar/complete_"}) {
    std::vector<CookedClip> clips = cooked_clips("voice/" + clip, folder);
    EXPECT_EQ(clips.size(), 28u) << clip;
    std::map<std::string, std::string> by_bytes;
    for (const auto& c : clips) {
      auto [at, fresh] = by_bytes.emplace(test_support::read_text(c.file), c.id);
      EXPECT_TRUE(fresh) << c.id << " is the same clip as " << at->second;
    }
  }
}

}  // namespace
}  // namespace cooker
