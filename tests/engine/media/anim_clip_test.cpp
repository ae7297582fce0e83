// Animation clips: sampling between keys, setting the pose on an object and
// its parts, and reading the JSON form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/media/animation_clip.h"
#include "engine/media/animation_clip_json.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "tests/engine/media/media_fixture.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using media_testing::MediaFixture;
using nlohmann::json;

// A caller that passes no list expects a clean parse, so any problem fails the test. One that does
// pass a list takes over checking it.
AnimationClip parse(const json& j, std::vector<std::string>* problems_out = nullptr) {
  AnimationClip clip;
  std::vector<std::string> problems;
  EXPECT_TRUE(parse_animation_clip(j, clip, problems));
  if (problems_out)
    *problems_out = problems;
  else
    EXPECT_TRUE(problems.empty()) << problems.front();
  return clip;
}

// A crab: its body moves, its claw turns, its shell grows, its eyes blink.
const json kCrabClip = {
    {"length", 2.0},
    {"tracks",
     {{{"property", "position"}, {"keys", {{0, {0, 0}}, {1, {10, 20}}, {2, {10, 0}}}}},
      {{"path", "Claw"}, {"property", "rotation"}, {"keys", {{0, 0}, {1, 90}}}},
      {{"path", "Shell"}, {"property", "scale"}, {"keys", {{0.5, {1, 1, 1}}, {1.5, {2, 3, 1}}}}},
      {{"path", "Eyes"},
       {"property", "sprite"},
       {"keys", {{{"time", 0.2}, {"value", "crab/eyes_open"}}, {{"time", 1.0}, {"value", "crab/eyes_shut"}}}}}}}};

class AnimClipTest : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    crab = w.create_object("Crab");
    // The z of 5 is there to be kept: a two-axis key that wrote z as 0 would show up in the pose
    // checks.
    crab->set_local_position({0, 0, 5});
    // The children's names must match the "path" values in the clip, which are looked up from the
    // crab. The position track has no path and moves the crab itself.
    claw = w.create_object("Claw", crab);
    shell = w.create_object("Shell", crab);
    eyes = w.create_object("Eyes", crab);
    eyes->add_rect();
    eye_image = eyes->add_component<Image>();
  }
  Object* crab = nullptr;
  Object* claw = nullptr;
  Object* shell = nullptr;
  Object* eyes = nullptr;
  Image* eye_image = nullptr;
};

TEST_F(AnimClipTest, PoseIsLinearBetweenKeysHeldOutsideThemAndSpritesStep) {
  const AnimationClip clip = parse(kCrabClip);
  struct Case {
    float time;
    Vec3 position;
    float claw_z;
    Vec3 shell_scale;
    const char* eyes;
  };
  // At 0.99 the shell is 0.49 of the way from its key at 0.5 to the one at 1.5, so x is 1 + 0.49 *
  // 1 = 1.49 and y is 1 + 0.49 * 2 = 1.98. The sprite doesn't blend: it stays open until its key
  // at 1.0 is reached. At 1.5 the position is halfway from (10, 20) to (10, 0).
  const Case cases[] = {
      {0.0f, {0, 0, 5}, 0, {1, 1, 1}, "crab/eyes_open"},  // before a track's first key: its first value
      {0.5f, {5, 10, 5}, 45, {1, 1, 1}, "crab/eyes_open"},
      {0.99f, {9.9f, 19.8f, 5}, 89.1f, {1.49f, 1.98f, 1}, "crab/eyes_open"},
      {1.0f, {10, 20, 5}, 90, {1.5f, 2, 1}, "crab/eyes_shut"},
      {1.5f, {10, 10, 5}, 90, {2, 3, 1}, "crab/eyes_shut"},
      {2.0f, {10, 0, 5}, 90, {2, 3, 1}, "crab/eyes_shut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.time));
    clip.apply(*crab, c.time);
    Vec3 p = crab->local_position();
    EXPECT_NEAR(p.x, c.position.x, 1e-3);
    EXPECT_NEAR(p.y, c.position.y, 1e-3);
    EXPECT_NEAR(p.z, c.position.z, 1e-3);  // two-axis keys leave z alone
    EXPECT_NEAR(delta_angle(claw->local_euler().z, c.claw_z), 0, 1e-2);
    Vec3 s = shell->local_scale();
    EXPECT_NEAR(s.x, c.shell_scale.x, 1e-3);
    EXPECT_NEAR(s.y, c.shell_scale.y, 1e-3);
    EXPECT_EQ(eye_image->sprite.id(), c.eyes);
  }
}

TEST_F(AnimClipTest, TrackWhosePartIsMissingIsSkippedAndTheRestApplies) {
  const AnimationClip clip = parse(kCrabClip);
  // Two ways for a part to be missing: the claw's whole object is gone, while the eyes lose just
  // the Image that their sprite track sets.
  w.destroy(claw);
  w.destroy(eye_image);
  clip.apply(*crab, 1.0f);
  EXPECT_NEAR(crab->local_position().y, 20, 1e-3);
  // The shell's track comes after the claw's in the clip, so this shows that a skipped track
  // doesn't stop the ones behind it.
  EXPECT_NEAR(shell->local_scale().y, 2, 1e-3);
}

TEST_F(AnimClipTest, LocalTimeWrapsWhenLoopingAndHoldsAtTheEndOtherwise) {
  AnimationClip clip;
  clip.length = 2;
  EXPECT_FLOAT_EQ(clip.local_time(0.5), 0.5f);
  // Without looping, 5.0 is held at the length, 2. With looping it wraps to 5 - 2 * 2 = 1.
  EXPECT_FLOAT_EQ(clip.local_time(5.0), 2.0f);
  clip.loop = true;
  EXPECT_FLOAT_EQ(clip.local_time(5.0), 1.0f);
  // Wrapping by a length of zero has no remainder to give, so the answer must be 0 and not NaN.
  clip.length = 0;
  EXPECT_FLOAT_EQ(clip.local_time(5.0), 0.0f);
}

// Content can ask for absurd speeds; time that is not a number must still
// sample a key, never read past the last one.
TEST_F(AnimClipTest, TimeThatIsNotANumberOrInfiniteSamplesAnEndKey) {
  AnimationClip clip;
  clip.length = 2;
  clip.loop = true;
  const double inf = std::numeric_limits<double>::infinity();
  // The remainder of infinity is NaN, so a looping clip needs a defined answer here: the start.
  EXPECT_FLOAT_EQ(clip.local_time(inf), 0.0f);
  EXPECT_FLOAT_EQ(clip.local_time(std::nan("")), 0.0f);
  const AnimationTrack track{"", AnimTarget::Position, 2, {{0, {1, 1}}, {1, {5, 5}}}, {}};
  // NaN compares false with every key time, so a search by comparison alone could run off the end.
  // The first key is the expected answer.
  EXPECT_EQ(track.sample(std::nanf("")).x, 1.0f);
  EXPECT_EQ(track.sample(std::numeric_limits<float>::infinity()).x, 5.0f);
  EXPECT_EQ(track.sample(-std::numeric_limits<float>::infinity()).x, 1.0f);
}

TEST_F(AnimClipTest, JsonKeysAreSortedLengthDefaultsToTheLastKeyAndWrongPartsAreNamed) {
  std::vector<std::string> problems;
  const AnimationClip clip =
      parse({{"loop", true},
             {"tracks",
              {{{"property", "rotation"}, {"keys", {{1, {0, 0, 30}}, {0, {0, 0, 10}}, {2, 5}}}},  // last has 1 axis
               {{"property", "colour"}, {"keys", json::array()}},
               {{"property", "scale"}, {"keys", {{-1, {1, 1}}, {3, {2, 2}}}}}}}},
            &problems);
  EXPECT_TRUE(clip.loop);
  // No length was given, so it comes from the latest key of any track: 3 in the scale track, not 1
  // in the rotation track.
  EXPECT_FLOAT_EQ(clip.length, 3.0f);
  // The "colour" track is dropped whole, so the scale track, third in the JSON, is now at index 1.
  ASSERT_EQ(clip.tracks.size(), 2u);
  const AnimationTrack& rot = clip.tracks[0];
  EXPECT_EQ(rot.axes, 3);
  // The key with one axis doesn't fit a track of three and is left out. The other two were written
  // as times 1 and 0 and come back in time order.
  ASSERT_EQ(rot.keys.size(), 2u);
  EXPECT_EQ(rot.keys[0].time, 0);
  // Halfway from 10 degrees at time 0 to 30 at time 1.
  EXPECT_NEAR(rot.sample(0.5f).z, 20, 1e-4);
  // The key at time -1 is refused, which leaves the one at 3.
  EXPECT_EQ(clip.tracks[1].keys.size(), 1u);
  ASSERT_EQ(problems.size(), 3u);
  // Problems count tracks and keys by their place in the JSON, not after sorting or dropping, so
  // an author can find them.
  EXPECT_NE(problems[0].find("track 0 key 2"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("track 1"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("track 2 key 0"), std::string::npos) << problems[2];
}

TEST_F(AnimClipTest, CatalogueEntryOfKindAnimationLoadsItsFile) {
  test_support::TempFolder folder;
  test_support::write_text(folder.path() / "wave.json", kCrabClip.dump());
  // Cut off inside the array, so it isn't valid JSON.
  test_support::write_text(folder.path() / "broken.json", "{\"tracks\": [");
  AssetStore::instance().set_root(folder.path().string());
  AssetStore::instance().add_entry({"anim/wave", "animation", "wave.json"});
  AssetStore::instance().add_entry({"anim/broken", "animation", "broken.json"});
  const AnimationClip* clip = AssetStore::instance().find<AnimationClip>("anim/wave");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length, 2.0f);
  EXPECT_EQ(clip->tracks.size(), 4u);
  // The failed load is expected, so its log output is kept off the console. The log is shared, so
  // the old setting is put back. The check between is an EXPECT, which carries on after a failure
  // and so still reaches the restore.
  bool echo = log().echo();
  log().set_echo(false);
  EXPECT_EQ(AssetStore::instance().find<AnimationClip>("anim/broken"), nullptr);
  log().set_echo(echo);
}

}  // namespace
}  // namespace engine
