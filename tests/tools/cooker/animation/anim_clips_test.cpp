// The crab's clips as content: they load without a problem, they all pose the
// same parts (a state switch has no blending, so a part one clip moves and the
// next leaves alone would stay where the first left it), loops join up, and
// the parts swap only to their own pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/media/animation_clip_json.h"
#include "tests/tools/cooker/animation/crab_test_support.h"

namespace {

using namespace crab_testing;
using engine::AnimationClip;
using engine::AnimTarget;

const char* target_name(AnimTarget t) {
  switch (t) {
    case AnimTarget::Position:
      return "position";
    case AnimTarget::AnchoredPosition:
      return "anchored_position";
    case AnimTarget::Rotation:
      return "rotation";
    case AnimTarget::Scale:
      return "scale";
    case AnimTarget::Sprite:
      return "sprite";
  }
  return "?";
}

AnimationClip load_clip(const std::string& state, std::vector<std::string>& problems) {
  AnimationClip clip;
  const nlohmann::json doc = read_json(clip_file(state));
  EXPECT_FALSE(doc.is_null()) << clip_file(state) << " is missing or broken";
  engine::parse_animation_clip(doc, clip, problems);
  return clip;
}

std::map<std::string, AnimationClip> all_clips() {
  std::map<std::string, AnimationClip> clips;
  for (const auto& s : crab_states()) {
    std::vector<std::string> problems;
    clips[s.name] = load_clip(s.name, problems);
  }
  return clips;
}

// Paths of every object under the template's root, with the sprite its image starts with ("" without one).
void collect_parts(const nlohmann::json& object, const std::string& prefix, std::map<std::string, std::string>& out) {
  for (const auto& child : object.value("children", nlohmann::json::array())) {
    const std::string path = prefix + child.value("name", "Object");
    std::string sprite;
    for (const auto& c : child.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "Image") sprite = c["fields"].value("sprite", "");
    out[path] = sprite;
    collect_parts(child, path + "/", out);
  }
}

std::map<std::string, std::string> template_parts() {
  std::map<std::string, std::string> parts;
  const nlohmann::json doc = read_json(template_file());
  if (doc.contains("objects") && !doc["objects"].empty()) collect_parts(doc["objects"][0], "", parts);
  return parts;
}

TEST(AnimClips, EveryStateHasAClipThatLoadsWithoutProblems) {
  for (const auto& s : crab_states()) {
    SCOPED_TRACE(s.name);
    std::vector<std::string> problems;
    AnimationClip clip = load_clip(s.name, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(clip.tracks.empty());
    EXPECT_GT(clip.length, 0.1f);
    EXPECT_EQ(clip.loop, s.loops);
  }
}

TEST(AnimClips, EveryClipPosesTheSamePartsAndNeverMovesTheCrabItself) {
  const auto clips = all_clips();
  std::set<std::string> every;
  std::map<std::string, std::set<std::string>> per_clip;
  for (const auto& [name, clip] : clips) {
    for (const auto& t : clip.tracks) {
      // The board places and shuffles the crabs by their root: a clip must not fight it.
      EXPECT_FALSE(t.path.empty()) << name << " moves the crab's root (" << target_name(t.target) << ")";
      const std::string key = t.path + " " + target_name(t.target);
      EXPECT_TRUE(per_clip[name].insert(key).second) << name << " has two tracks for " << key;
      every.insert(key);
    }
  }
  for (const auto& [name, keys] : per_clip)
    for (const auto& key : every)
      EXPECT_TRUE(keys.count(key)) << name << " leaves " << key << " as the last clip left it";
}

TEST(AnimClips, TracksNameExistingPartsAndSwapOnlyToTheirOwnPictures) {
  const auto parts = template_parts();
  const auto& swaps = crab_parts()["swaps"];
  ASSERT_FALSE(parts.empty());
  for (const auto& [name, clip] : all_clips()) {
    for (const auto& t : clip.tracks) {
      SCOPED_TRACE(name + ": " + t.path);
      auto part = parts.find(t.path);
      ASSERT_NE(part, parts.end()) << "no such part in the crab template";
      if (t.target != AnimTarget::Sprite) continue;
      ASSERT_FALSE(part->second.empty()) << "a sprite track on a part without a picture";
      // art/crab/eye_left may become itself or one of its swaps (happy, closed), never the other eye.
      const std::string base = part->second.substr(std::string("art/crab/").size());
      std::set<std::string> allowed = {part->second};
      for (const auto& s : swaps.value(base, nlohmann::json::array()))
        allowed.insert("art/crab/" + s.get<std::string>());
      for (const auto& key : t.sprites) EXPECT_TRUE(allowed.count(key.sprite)) << key.sprite << " at " << key.time;
    }
  }
}

TEST(AnimClips, LoopsJoinUpAtTheirEnds) {
  for (const auto& [name, clip] : all_clips()) {
    if (!clip.loop) continue;
    for (const auto& t : clip.tracks) {
      if (t.target == AnimTarget::Sprite) continue;
      const engine::Vec3 a = t.sample(0), b = t.sample(clip.length);
      EXPECT_NEAR(a.x, b.x, 1e-3) << name << " " << t.path << " " << target_name(t.target);
      EXPECT_NEAR(a.y, b.y, 1e-3) << name << " " << t.path << " " << target_name(t.target);
      EXPECT_LE(t.keys.back().time, clip.length + 1e-4) << name << " has keys past its end";
    }
  }
}

float state_speed(const std::string& state) {
  const nlohmann::json machine = read_json(machine_file());
  for (const auto& s : machine["states"])
    if (s.value("name", "") == state) return s.value("speed", 1.0f);
  return 1;
}

// The crab controller cuts the placed-piece reaction at 0.5 s (the hop starts)
// and the hop at 0.3 s (the look down starts). With no blending, a crab still
// in the air at the cut would jump to the ground in one frame.
TEST(AnimClips, ReactionsTheControllerCutsShortAreBackOnTheGroundAtTheCut) {
  struct Cut {
    const char* state;
    float seconds;  // game time from the trigger to the next one, at machine speed 1
  };
  const auto clips = all_clips();
  for (Cut cut : {Cut{"incircle", 0.5f}, Cut{"updown", 0.3f}}) {
    SCOPED_TRACE(cut.state);
    const AnimationClip& clip = clips.at(cut.state);
    const float t = std::min(cut.seconds * state_speed(cut.state), clip.length);
    for (const auto& track : clip.tracks) {
      if (track.path != "Rig") continue;
      const engine::Vec3 v = track.sample(t);
      if (track.target == AnimTarget::AnchoredPosition) {
        EXPECT_LE(v.y, 1.0f) << "still in the air";
        EXPECT_GE(v.y, -3.0f) << "pressed into the ground";
      } else if (track.target == AnimTarget::Scale) {
        EXPECT_NEAR(v.y, 1.0f, 0.03f) << "squash " << v.y;
      }
    }
  }
}

}  // namespace
