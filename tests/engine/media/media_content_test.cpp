// Media components as content fills them: names, fields and the problems a
// wrong value brings.
#include <gtest/gtest.h>

#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_channel.h"
#include "engine/media/video_player.h"
#include "engine/platform/log.h"
#include "engine/scene/content_loader.h"
#include "tests/engine/media/media_fixture.h"

namespace engine {
namespace {

using media_testing::MediaFixture;

// Loads a small JSON scene through the content loader and checks that its fields reach live media
// components. Assets go into the store first, then the scene is loaded and each component is read
// back by its object's path. One world step moves a state machine on, and the load result must
// hold exactly one error, for the one clip the store lacks. The fixture keeps the log's echo off
// during each test and puts the former setting back afterwards.
class MediaContentTest : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    // The former setting is saved before it changes, so TearDown restores whatever was in force.
    // The log is shared beyond this test, and a changed echo would carry over into later ones.
    echo_ = log().echo();
    log().set_echo(false);
  }
  void TearDown() override {
    log().set_echo(echo_);
    MediaFixture::TearDown();
  }
  bool echo_ = true;
};

// "crab/walk_gone" is the one reference that stays unresolved. Crab spells its graph out in place,
// while Fish names a machine kept as an asset, so both ways of giving a machine are covered.
const char* kScene = R"({"objects": [
  {"name": "Sound", "components": [
    {"type": "AudioChannel", "fields": {"clip": "music/sea", "volume": 0.4, "loop": true, "play_on_awake": true}}]},
  {"name": "Crab", "components": [
    {"type": "AnimationStateMachine", "fields": {"speed": 0.5, "graph": {
      "initial": "idle",
      "states": [{"name": "idle", "clip": "crab/idle"}, {"name": "walk", "clip": "crab/walk_gone"}],
      "transitions": [{"from": "idle", "to": "walk", "trigger": "walkIn"}]}}}]},
  {"name": "Fish", "components": [{"type": "AnimationStateMachine", "fields": {"machine": "fsm/fish"}}]},
  {"name": "Splash", "components": [{"type": "VideoPlayer", "fields": {"video": "video/intro"}}]}
]})";

TEST_F(MediaContentTest, ContentFillsMediaComponentsAndNamesAMissingClip) {
  // The sound has to be in the store before the load, because the channel starts playing during
  // it.
  add_sound("music/sea", 10.0);
  add_animation("crab/idle", 0.8f, true);
  auto fish = std::make_unique<StateMachineAsset>();
  fish->set_id("fsm/fish");
  fish->desc.states.push_back({"swim", AssetRef<AnimationClip>("crab/idle"), 1});
  AssetStore::instance().add(std::move(fish));
  AssetStore::instance().add_entry({"video/intro", "video", "intro.webm", 0, 0, 3.0});

  ContentLoader loader(w);
  ContentLoad result = loader.load_text(kScene, "scene.json");

  Object* sound = w.find_by_path("Sound");
  Object* crab = w.find_by_path("Crab");
  Object* fish_object = w.find_by_path("Fish");
  Object* splash = w.find_by_path("Splash");
  ASSERT_TRUE(sound && crab && fish_object && splash);

  auto* channel = sound->get_component<AudioChannel>();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->clip_ref().id(), "music/sea");
  EXPECT_FLOAT_EQ(channel->volume(), 0.4f);
  EXPECT_TRUE(channel->loop());
  EXPECT_TRUE(channel->is_playing());  // started by its creation, with every field in place

  auto* machine = crab->get_component<AnimationStateMachine>();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->speed(), 0.5f);
  EXPECT_EQ(machine->current_state_name(), "idle");
  // The expected value is 0.8f, not 0.8: the clip's length is a float, and widened to double it is
  // about 0.800000012, too far from 0.8 for this comparison.
  EXPECT_DOUBLE_EQ(machine->current_state_length(), 0.8f);
  machine->set_trigger("walkIn");
  // The state is read after a full step. The target state's clip is missing, yet the transition is
  // taken and the state reports length 0.
  w.step(1.0f / 60);
  EXPECT_EQ(machine->current_state_name(), "walk");
  EXPECT_EQ(machine->current_state_length(), 0);

  EXPECT_EQ(fish_object->get_component<AnimationStateMachine>()->current_state_name(), "swim");
  EXPECT_EQ(splash->get_component<VideoPlayer>()->length(), 3.0);

  // An assertion, not an expectation, because the lines below index the first error.
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].object_path, "Crab");
  EXPECT_EQ(result.errors[0].field, "AnimationStateMachine.graph");
  EXPECT_NE(result.errors[0].message.find("crab/walk_gone"), std::string::npos) << result.errors[0].message;
}

}  // namespace
}  // namespace engine
