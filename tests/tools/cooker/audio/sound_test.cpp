/*
 * Checks sound making on three levels: the loop cross-fade on a bare sine in memory, the whole
 * sound stage over the real content folder, and single recipes broken on purpose. What the stage
 * made is read back from disk, so the length, loudness, peak and seam are those of the written
 * files. A cook goes into a temp folder of its own, so that two can be compared byte for byte.
 * Errors are expected as a thrown CookError whose file, row and message are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

#include "tests/tools/cooker/audio/audio_test_support.h"
#include "tools/cooker/audio/loudness.h"
#include "tools/cooker/audio/sound_render.h"
#include "tools/cooker/stages.h"

namespace cooker {
namespace {

using test_support::TempFolder;
using testing::content_dir;

// At the default rate one frame is one millisecond, so the frame counts in the loop test read as
// times: 1.1 s gives 1100 samples.
PcmSound sine(double hz, double seconds, int rate = 1000) {
  PcmSound s;
  s.rate = rate;
  s.channels = 1;
  for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
    s.samples.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate)));
  return s;
}

// The biggest step between neighbouring samples, the wrap from the end to the start included.
double largest_step(const PcmSound& s, bool include_wrap) {
  double step = 0;
  for (std::size_t i = 1; i < s.samples.size(); ++i)
    step = std::max(step, double(std::fabs(s.samples[i] - s.samples[i - 1])));
  // front() and back() need at least one sample, so a caller asking for the wrap must not pass an
  // empty sound.
  if (include_wrap) step = std::max(step, double(std::fabs(s.samples.front() - s.samples.back())));
  return step;
}

TEST(SoundLoop, CrossFadeJoinsTheEndToTheStart) {
  for (char curve : {'h', 'q'}) {
    // 7.3 Hz over 1.1 s at 1 kHz: 1 s of it is no whole number of periods, so cutting it would jump.
    PcmSound s = sine(7.3, 1.1);
    // Proves that the input has a seam to mend. 1000 samples hold 7.3 periods, so the cut ends
    // near 0.48 and starts again at 0, while steps inside it stay near 0.023.
    PcmSound cut = s;
    cut.samples.resize(1000);
    ASSERT_GT(largest_step(cut, true), 5 * largest_step(cut, false));
    // The last 100 of the 1100 frames go into the blend, which leaves 1000. The bound of 1.6 inner
    // steps is about 0.037: room for a blend a little steeper than the sine, none for a jump.
    crossfade_loop(s, 100, curve);
    EXPECT_EQ(s.frames(), 1000u);
    EXPECT_LE(largest_step(s, true), 1.6 * largest_step(cut, false)) << curve;
  }
}

// Keyed by id so that tests can look sounds up; if an id came twice, the later asset would replace
// the earlier. A CookError is not caught here and fails the calling test.
std::map<std::string, CookedAsset> cook_all(const std::filesystem::path& out, bool force = false) {
  CookContext ctx;
  ctx.content_dir = content_dir();
  ctx.out_dir = out;
  ctx.force = force;
  std::map<std::string, CookedAsset> by_id;
  for (auto& a : cook_sounds(ctx)) by_id[a.id] = a;
  return by_id;
}

TEST(SoundRecipes, GameSoundsAreLevelledLoopableAndTheSameEveryBuild) {
  TempFolder first, second;
  auto assets = cook_all(first.path());
  for (const char* id : {"sfx/click", "sfx/pick", "sfx/wrong", "sfx/chosen", "sfx/swipe", "sfx/crab_in", "sfx/crab_out",
                         "sfx/pop", "sfx/sparkle", "music/bubbles", "music/sea"}) {
    SCOPED_TRACE(id);
    // Has to come before assets[id], which would quietly insert an empty asset for an id the stage
    // did not make.
    ASSERT_TRUE(assets.count(id));
    const CookedAsset& a = assets[id];
    const std::filesystem::path file = first.path() / a.file;
    PcmSound s;
    if (file.extension() == ".ogg") {
      s = testing::decode(file, first);
    } else {
      std::string error;
      ASSERT_TRUE(read_wav(file, s, error)) << error;
    }
    // The seam check below takes the first and last sample, which an empty sound does not have.
    ASSERT_GT(s.frames(), 0u);
    // At 48000 frames a second one frame lasts about 0.00002 s, so this tolerance does not forgive
    // even a single frame.
    EXPECT_NEAR(a.length, s.seconds(), 1e-9) << "the catalogue's length is what plays";
    // Each kind at its own loudness, the loops well under the effects, with room under full scale.
    bool music = a.id.rfind("music/", 0) == 0;
    EXPECT_NEAR(integrated_loudness(s), music ? kLoopsLoudness : kEffectsLoudness, kSoundTolerance);
    EXPECT_LT(peak_db(s), kSoundPeakCeiling + 0.5);
    std::printf("  %-14s %7.2f LUFS  peak %6.2f dBFS\n", a.id.c_str(), integrated_loudness(s), peak_db(s));
    if (music) {
      EXPECT_EQ(file.extension(), ".ogg") << "a loop as WAV is ten times the size";
      EXPECT_GE(a.length, 8.0);
      EXPECT_LE(a.length, 16.0);
    }
    // The crab sounds are effects by loudness but are held to the same seam rule as the music.
    if (music || a.id.rfind("sfx/crab_", 0) == 0) {
      // The inner steps are measured without the wrap. With it, the seam would be part of its own
      // limit and the check could not fail.
      EXPECT_LE(std::fabs(s.samples.front() - s.samples.back()), largest_step(s, false)) << "a seam where it loops";
    }
  }
  // Rendered again from nothing, every byte is the same.
  auto again = cook_all(second.path(), true);
  // Goes through everything the first cook returned, not just the ids listed above.
  for (const auto& [id, a] : assets)
    EXPECT_EQ(test_support::read_text(first.path() / a.file), test_support::read_text(second.path() / again[id].file))
        << id;
}

TEST(SoundRecipes, BrokenRecipesNameTheFileAndLine) {
  struct Case {
    const char* what;
    std::string recipe;
    // Counts lines of the recipe from 1, so the misspelt sinx is on row 3. It is 0 when the
    // finished sound is at fault and no single step is, as with the click that misses its
    // loudness.
    int want_row;
    const char* want_in_message;
  } cases[] = {
      {"sox refuses an effect", "kind\tsfx\nlayer\tsynth 0.1 sine 440\nlayer\tsynth 0.1 sinx 440\n", 3, "sox"},
      {"a layer that clips", "kind\tsfx\nlayer\tsynth 0.1 sine 440 gain 12\n", 2, "clipped"},
      {"an unknown step", "kind\tsfx\nlayer\tsynth 0.1 sine 440\nreverb\t50\n", 3, "unknown step"},
      {"a cross-fade longer than half the sound", "kind\tmusic\nlayer\tsynth 1 sine 440\nloop\t0.6\n", 3, "twice"},
      {"a click too short to be as loud as the effects", "kind\tsfx\nlayer\tsynth 0.001 square 440 pad 0 0.999\n", 0,
       "LUFS"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::filesystem::path file = folder.write("sounds/test.tsv", c.recipe);
    // Reading and rendering share one try, because a recipe may be refused by either and both must
    // report it in the same way.
    try {
      render_sound(read_sound_recipe(file), folder.path() / "out" / "test.wav");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const CookError& e) {
      EXPECT_EQ(e.file, file.string()) << c.what;
      EXPECT_EQ(e.row, c.want_row) << c.what << ": " << e.message;
      EXPECT_NE(e.message.find(c.want_in_message), std::string::npos) << c.what << ": " << e.message;
    }
    // Stands after the catch so that it runs however the attempt ended: a failed render must not
    // leave its work folder beside the output.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out" / ".test.work")) << c.what << ": work files left";
  }

  // A sound the game plays without a recipe stops the stage and says which.
  TempFolder content;
  for (const auto& entry : std::filesystem::directory_iterator(content_dir() / "sounds"))
    if (entry.path().stem() != "swipe")
      content.write("sounds/" + entry.path().filename().string(), test_support::read_text(entry.path()));
  CookContext ctx;
  ctx.content_dir = content.path();
  ctx.out_dir = content.path() / "out";
  try {
    cook_sounds(ctx);
    ADD_FAILURE() << "no error for the missing swipe";
  } catch (const CookError& e) {
    // The error names the path where the recipe was expected, although no such file exists there.
    EXPECT_EQ(e.file, (content.path() / "sounds" / "swipe.tsv").string());
    EXPECT_NE(e.message.find("sfx/swipe"), std::string::npos) << e.message;
  }
}

}  // namespace
}  // namespace cooker
