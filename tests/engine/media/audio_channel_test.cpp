// Audio channels over the headless backend: a clip plays for its true length
// in simulated time, and every setting reaches the backend as it would the mixer.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_system.h"
#include "engine/media/clip_loader.h"
#include "engine/media/headless_audio.h"
#include "engine/media/media_waits.h"
#include "engine/sequence/sequence.h"
#include "tests/engine/media/media_fixture.h"

namespace engine {
namespace {

using media_testing::MediaFixture;

class AudioChannelTest : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    auto backend = std::make_unique<HeadlessAudio>();
    audio = backend.get();
    system = std::make_unique<AudioSystem>(w, std::move(backend));
    half_second = add_sound("sfx/half", 0.5);
  }
  AudioChannel* make_channel(AssetRef<AudioClip> clip) {
    auto* c = w.create_object("Source")->add_component<AudioChannel>();
    c->set_clip(std::move(clip));
    return c;
  }
  const HeadlessAudio::Channel& at_backend(const AudioChannel* c) {
    const HeadlessAudio::Channel* state = audio->channel(c->backend_channel());
    EXPECT_NE(state, nullptr);
    static const HeadlessAudio::Channel none;
    return state ? *state : none;
  }

  HeadlessAudio* audio = nullptr;
  std::unique_ptr<AudioSystem> system;
  AssetRef<AudioClip> half_second;
};

TEST_F(AudioChannelTest, ClipPlaysForItsLengthThenStops) {
  AudioChannel* c = make_channel(half_second);
  c->play();
  EXPECT_TRUE(c->is_playing());
  frames(29);  // 0.483 s
  EXPECT_TRUE(c->is_playing());
  frames(1);  // 0.5 s
  EXPECT_FALSE(c->is_playing());
  EXPECT_EQ(at_backend(c).clip_id, "sfx/half");
}

TEST_F(AudioChannelTest, TheHeadlessBackendRecordsEveryStartWithItsTime) {
  AudioChannel* first = make_channel(half_second);
  AudioChannel* second = make_channel(add_sound("sfx/other", 0.2));
  first->play();
  frames(30);
  second->play();
  audio->pause_all(true);
  frames(30);  // paused: its clock stands still
  audio->pause_all(false);
  first->play();
  ASSERT_EQ(audio->started().size(), 3u);
  EXPECT_EQ(audio->started()[0].clip_id, "sfx/half");
  EXPECT_EQ(audio->started()[1].clip_id, "sfx/other");
  EXPECT_EQ(audio->started()[2].clip_id, "sfx/half");
  EXPECT_NEAR(audio->started()[0].at, 0, 1e-9);
  EXPECT_NEAR(audio->started()[1].at, 0.5, 1e-4);
  EXPECT_NEAR(audio->started()[2].at, 0.5, 1e-4);
}

TEST_F(AudioChannelTest, LoopPlaysOnWithItsPositionWrapped) {
  AudioChannel* c = make_channel(half_second);
  c->set_loop(true);
  c->play();
  frames(75);  // 1.25 s: two and a half times round
  EXPECT_TRUE(c->is_playing());
  EXPECT_NEAR(at_backend(c).position, 0.25, 1e-4);
  // Turning the loop off lets the current pass finish.
  c->set_loop(false);
  frames(14);
  EXPECT_TRUE(c->is_playing());
  frames(1);
  EXPECT_FALSE(c->is_playing());
}

TEST_F(AudioChannelTest, MuteKeepsPlayingAtVolumeZeroAndUnmuteRestoresTheVolume) {
  AudioChannel* c = make_channel(half_second);
  c->set_volume(0.7f);
  c->set_mute(true);
  c->play();
  EXPECT_TRUE(c->is_playing());
  EXPECT_EQ(at_backend(c).volume, 0.0f);
  EXPECT_EQ(c->volume(), 0.7f);  // muting keeps the setting
  frames(15);
  c->set_mute(false);
  EXPECT_FLOAT_EQ(at_backend(c).volume, 0.7f);
  frames(15);  // the muted quarter counted towards the length
  EXPECT_FALSE(c->is_playing());
}

TEST_F(AudioChannelTest, VolumeIsClampedOnTheWayToTheBackend) {
  AudioChannel* c = make_channel(half_second);
  c->set_volume(3.0f);
  c->play();
  EXPECT_EQ(at_backend(c).volume, 1.0f);
  c->set_volume(-1.0f);
  EXPECT_EQ(at_backend(c).volume, 0.0f);
}

TEST_F(AudioChannelTest, StopEndsAtOnceAndPlayRestartsFromTheBeginning) {
  AudioChannel* c = make_channel(half_second);
  c->play();
  frames(10);
  c->stop();
  EXPECT_FALSE(c->is_playing());
  EXPECT_FALSE(audio->is_playing(c->backend_channel()));

  c->play();
  frames(20);
  c->play();  // a second start cuts the first off and begins again
  EXPECT_EQ(at_backend(c).position, 0.0);
  EXPECT_EQ(at_backend(c).starts, 3);
  frames(29);  // 49 frames after the first start: past its end, not the restart's
  EXPECT_TRUE(c->is_playing());
  frames(1);
  EXPECT_FALSE(c->is_playing());
}

TEST_F(AudioChannelTest, NewClipStopsTheOldOneAndPlayWithoutClipStops) {
  AudioChannel* c = make_channel(half_second);
  c->play();
  c->set_clip(add_sound("sfx/long", 2.0));
  EXPECT_FALSE(c->is_playing());
  c->play();
  EXPECT_EQ(at_backend(c).clip_id, "sfx/long");

  c->set_clip(AssetRef<AudioClip>("sfx/not-there"));
  c->play();
  EXPECT_FALSE(c->is_playing());
}

TEST_F(AudioChannelTest, SoundRunsInRealTimeAndPausesWithTheApp) {
  AudioChannel* c = make_channel(half_second);
  w.time().scale = 0;  // game paused: sound does not care
  c->play();
  frames(10);
  system->pause_all(true);  // app in the background: the clock stands still
  frames(60);
  EXPECT_TRUE(c->is_playing());
  system->pause_all(false);
  frames(19);
  EXPECT_TRUE(c->is_playing());
  frames(1);
  EXPECT_FALSE(c->is_playing());
}

TEST_F(AudioChannelTest, PlayOnAwakeStartsWhenEnabledAndDisablingFallsSilent) {
  w.begin_batch();  // as content does: fields first, creation callbacks after
  auto* c = w.create_object("Music")->add_component<AudioChannel>();
  c->set_clip(half_second);
  c->set_loop(true);
  c->set_play_on_awake(true);
  w.end_batch();
  EXPECT_TRUE(c->is_playing());
  c->object().set_active(false);
  EXPECT_FALSE(c->is_playing());
  c->object().set_active(true);
  EXPECT_TRUE(c->is_playing());
}

TEST_F(AudioChannelTest, DestroyedChannelGivesItsBackendChannelBack) {
  AudioChannel* a = make_channel(half_second);
  AudioChannel* b = make_channel(half_second);
  a->play();
  b->play();
  EXPECT_EQ(audio->open_count(), 2);
  EXPECT_NE(a->backend_channel(), b->backend_channel());
  w.destroy(&a->object());
  EXPECT_EQ(audio->open_count(), 1);
  EXPECT_TRUE(b->is_playing());
}

// Without an AudioSystem (tests of other parts, tools) a channel stays silent
// but still answers as if it played, by the world's clock.
class AudioWithoutSystem : public MediaFixture {};

TEST_F(AudioWithoutSystem, ChannelKeepsItsOwnStateAndNeverCrashes) {
  ASSERT_EQ(AudioSystem::current(), nullptr);
  auto* c = w.create_object("Source")->add_component<AudioChannel>();
  c->play();  // no clip
  c->stop();
  c->set_mute(true);
  c->set_volume(0.5f);
  EXPECT_FALSE(c->is_playing());

  c->set_clip(add_sound("sfx/half", 0.5));
  c->play();
  frames(29);
  EXPECT_TRUE(c->is_playing());
  frames(1);
  EXPECT_FALSE(c->is_playing());
}

TEST_F(AudioWithoutSystem, ChannelMovesToALaterSystem) {
  auto* c = w.create_object("Source")->add_component<AudioChannel>();
  c->set_clip(add_sound("sfx/half", 0.5));
  int first_id = -1;
  {
    AudioSystem first(w, std::make_unique<HeadlessAudio>());
    c->play();
    first_id = c->backend_channel();
  }
  // The first system's channel ids mean nothing to the second.
  auto backend = std::make_unique<HeadlessAudio>();
  HeadlessAudio* second_audio = backend.get();
  AudioSystem second(w, std::move(backend));
  EXPECT_TRUE(c->is_playing());  // by its own clock meanwhile
  EXPECT_FALSE(second_audio->is_playing(first_id));
  c->play();
  EXPECT_TRUE(second_audio->is_playing(c->backend_channel()));
  frames(30);
  EXPECT_FALSE(c->is_playing());
}

TEST_F(AudioWithoutSystem, ClipLoaderTakesFileAndLengthFromTheCatalogue) {
  AssetStore::instance().add_entry({"voice/alif", "clip", "voice/alif.ogg", 0, 0, 1.25});
  AssetStore::instance().add_entry({"voice/none", "clip", "", 0, 0, 1.0});
  const AudioClip* clip = AssetStore::instance().find<AudioClip>("voice/alif");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->file(), "voice/alif.ogg");
  EXPECT_EQ(clip->length(), 1.25);
  EXPECT_EQ(clip->id(), "voice/alif");
  EXPECT_EQ(AssetStore::instance().find<AudioClip>("voice/none"), nullptr);
}

// A sequence that says something, waits for it to be said, then goes on.
class Speaker : public Component {
 public:
  const AudioClip* clip = nullptr;
  double resumed_at = -1;
  Sequence say() {
    co_await wait_clip(clip);
    resumed_at = world().time().time;
  }
};

TEST_F(AudioWithoutSystem, WaitClipResumesAfterTheClipsLengthOrNextFrameWithoutOne) {
  auto* s = w.create_object("Speaker")->add_component<Speaker>();
  s->clip = add_sound("voice/instruction", 0.75).get();
  s->start_sequence(s->say());
  frames(44);
  EXPECT_LT(s->resumed_at, 0);
  frames(1);
  EXPECT_NEAR(s->resumed_at, 0.75, 1e-4);

  // Nothing to wait for: the next frame, as a game component would see it
  // when it starts the sequence from its per-frame callback.
  s->clip = nullptr;
  s->resumed_at = -1;
  bool pending = true;
  w.add_hook(FramePhase::Update, [&] {
    if (pending) s->start_sequence(s->say());
    pending = false;
  });
  frames(1);
  EXPECT_LT(s->resumed_at, 0);
  const double started = w.time().time;
  frames(1);
  EXPECT_GT(s->resumed_at, started);
}

}  // namespace
}  // namespace engine
