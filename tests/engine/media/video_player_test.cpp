// The start-up video: its length, and playing it headless for that long.
#include <gtest/gtest.h>

#include "engine/media/video_player.h"
#include "tests/engine/media/media_fixture.h"

namespace engine {
namespace {

using media_testing::MediaFixture;

// Checks where a video's length comes from and that playback lasts that long on the simulated
// clock.
class VideoPlayerTest : public MediaFixture {};

TEST_F(VideoPlayerTest, LengthComesFromTheCatalogueElseFromTheAuthoredStandIn) {
  AssetStore::instance().add_entry({"video/intro", "video", "intro.webm", 1280, 720, 4.5});
  auto* v = w.create_object("Splash")->add_component<VideoPlayer>();
  EXPECT_EQ(v->length(), 0.0);
  v->set_length(2.0);
  EXPECT_EQ(v->length(), 2.0);
  v->set_video(AssetRef<VideoClip>("video/intro"));
  EXPECT_EQ(v->length(), 4.5);
  v->set_video(AssetRef<VideoClip>("video/missing"));
  // Back to the 2.0 set earlier: the catalogue's 4.5 took precedence without overwriting it.
  EXPECT_EQ(v->length(), 2.0);
}

TEST_F(VideoPlayerTest, PlaysForItsLengthInRealTime) {
  AssetStore::instance().add_entry({"video/intro", "video", "intro.webm", 0, 0, 0.5});
  // The batch delays the creation callbacks, so the video is already set when the component is
  // enabled.
  w.begin_batch();
  auto* v = w.create_object("Splash")->add_component<VideoPlayer>();
  v->set_video(AssetRef<VideoClip>("video/intro"));
  w.end_batch();  // plays when enabled
  EXPECT_TRUE(v->is_playing());
  // With game time frozen, 29 frames still bring the video to 0.483 s.
  w.time().scale = 0;
  frames(29);
  EXPECT_TRUE(v->is_playing());
  EXPECT_NEAR(v->time(), 29.0 / 60, 1e-5);
  frames(1);
  EXPECT_FALSE(v->is_playing());
  // Compared exactly: at the end the time is the length itself, whatever rounding thirty float
  // steps add up to.
  EXPECT_EQ(v->time(), 0.5);
}

}  // namespace
}  // namespace engine
