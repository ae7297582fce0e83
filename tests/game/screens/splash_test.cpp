// The start-up scene: named "Splash" it goes to the menu through the loader
// at once; under any other name it waits for the video plus a second and
// loads the menu directly.
#include "game/screens/splash.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/media/video_player.h"
#include "tests/game/screens/screens_rig.h"

namespace game {
namespace {

using screens_testing::ScreensRig;

void add_splash(ScreensRig& rig, double video_seconds) {
  rig.extra[0] = [video_seconds](engine::World& w) {
    engine::Object* o = w.create_object("Splash");
    auto* video = o->add_component<engine::VideoPlayer>();
    video->set_length(video_seconds);
    o->add_component<Splash>()->clip = video;
  };
}

TEST(StartUp, SceneNamedSplashGoesThroughTheLoaderWithoutWaitingForTheVideo) {
  ScreensRig rig("Splash");
  add_splash(rig, 12.0);
  rig.boot();
  EXPECT_TRUE(rig.panel()->active_self());
  EXPECT_EQ(rig.percent()->text, "0%");
  EXPECT_EQ(rig.loader()->load_index, 1);
  rig.h().seconds(0.25f);
  EXPECT_EQ(rig.scenes().active_index(), 0);
  rig.h().seconds(0.1f);
  EXPECT_EQ(rig.scenes().active_index(), 1);
  EXPECT_NE(rig.world().find_by_path("InMenu"), nullptr);
}

TEST(StartUp, OtherNamesWaitForTheVideoPlusASecondAndLoadDirectly) {
  struct Case {
    const char* scene_name;
    double video_seconds;
  };
  // The name is compared exactly: a different case is another name.
  const Case cases[] = {{"Intro", 2.5}, {"splash", 4.0}, {"Splash ", 0.0}, {"Startup", 1.37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene_name);
    ScreensRig rig(c.scene_name);
    add_splash(rig, c.video_seconds);
    rig.boot();
    const float wait = static_cast<float>(c.video_seconds) + 1.0f;
    rig.h().seconds(wait - 0.05f);
    EXPECT_EQ(rig.scenes().active_index(), 0);
    EXPECT_FALSE(rig.panel()->active_self());
    EXPECT_EQ(rig.scenes().pending(), nullptr);
    EXPECT_EQ(rig.percent()->text, "authored");
    rig.h().seconds(0.1f);
    EXPECT_EQ(rig.scenes().active_index(), 1);
    // Loaded at once, not through an asynchronous load.
    EXPECT_EQ(rig.scenes().pending(), nullptr);
    EXPECT_NE(rig.world().find_by_path("InMenu"), nullptr);
  }
}

TEST(StartUp, WithoutItsVideoTheStartUpSceneStays) {
  ScreensRig rig("Intro");
  rig.extra[0] = [](engine::World& w) { w.create_object("Splash")->add_component<Splash>(); };
  rig.boot();
  rig.h().seconds(5.0f);
  EXPECT_EQ(rig.scenes().active_index(), 0);
  // The direct load still works when called by its name.
  rig.component<Splash>("Splash")->call("loadGame");
  EXPECT_EQ(rig.scenes().active_index(), 1);
}

}  // namespace
}  // namespace game
