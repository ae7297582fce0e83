/*
 * Plays generated sounds through MixerAudio and compares two views of them: what SDL_mixer reports
 * through its Mix_ calls, and what is_playing() answers, which stays true for a sound's length
 * even when nothing is heard. Short clips start inside play() if already decoded, otherwise in an
 * advance() after the worker has finished; long ones go to the mixer's single music stream. The
 * fixture supplies a temporary asset folder with a short beep. Tests that change the audio driver
 * must set the environment before building a MixerAudio, and they put it back afterwards.
 */
#include "engine/sdl/mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/core/asset.h"
#include "engine/media/audio_clip.h"
#include "engine/platform/log.h"
#include "engine/sdl/clip_length.h"
#include "sdl_test_support.h"

namespace engine {
namespace {

// The dummy driver plays in real time without hardware, so these waits are
// real: they check that a sound lasts as long as it should.
class SdlAudio : public ::testing::Test {
 protected:
  // The 0 passed to setenv keeps a driver already chosen in the environment; "dummy" is just the
  // default.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::write_sine_wav(folder_.file("beep.wav"), 0.3);
    AssetStore::instance().set_root(folder_.path().string());
  }
  // The store is one shared instance that outlives the fixture, so it must not keep pointing at
  // this test's folder.
  void TearDown() override { AssetStore::instance().set_root(""); }

  // Seconds until the channel stops, or `limit` when it does not.
  static double seconds_until_stopped(const MixerAudio& audio, int channel, double limit) {
    // Polls every 5 ms, so a result can run slightly past the true end; callers leave wide margins
    // for this and for scheduling delays.
    Uint64 start = SDL_GetTicks64();
    while (audio.is_playing(channel)) {
      double t = static_cast<double>(SDL_GetTicks64() - start) / 1000.0;
      if (t >= limit) return limit;
      SDL_Delay(5);
    }
    return static_cast<double>(SDL_GetTicks64() - start) / 1000.0;
  }

  test_support::TempFolder folder_;
  // The length given here matches the generated file. It is stated apart from the file because
  // MixerAudio can time a clip it has not decoded.
  AudioClip beep_{"beep.wav", 0.3};
};

TEST_F(SdlAudio, PlaysAGeneratedClipForItsLengthAndStops) {
  MixerAudio audio;
  ASSERT_TRUE(audio.has_device());
  int ch = audio.open_channel();
  EXPECT_FALSE(audio.is_playing(ch));
  // Decoding ahead lets play() start the sound at once, which the Mix_Playing() check right after
  // it relies on.
  audio.preload("beep.wav");
  ASSERT_NE(audio.decoded("beep.wav"), nullptr);
  audio.play(ch, beep_, false);
  EXPECT_NE(Mix_Playing(ch), 0);
  EXPECT_TRUE(audio.is_playing(ch));
  double lasted = seconds_until_stopped(audio, ch, 2.0);
  EXPECT_GT(lasted, 0.2);  // it really played, it did not fail at once
  EXPECT_LT(lasted, 1.0);

  audio.play(ch, beep_, false);
  EXPECT_TRUE(audio.is_playing(ch));
  audio.stop(ch);
  EXPECT_FALSE(audio.is_playing(ch));
}

TEST_F(SdlAudio, LoopingKeepsPlayingUntilLoopingIsTurnedOff) {
  MixerAudio audio;
  audio.preload("beep.wav");
  int ch = audio.open_channel();
  audio.play(ch, beep_, true);
  // At 500 ms a 300 ms clip is about 200 ms into its second pass, so only looping explains that it
  // still plays. Some 100 ms of that pass remain once looping is turned off, well inside the 0.6 s
  // limit.
  SDL_Delay(500);
  EXPECT_TRUE(audio.is_playing(ch));
  audio.set_loop(ch, false);
  EXPECT_TRUE(audio.is_playing(ch));  // the current pass finishes
  EXPECT_LT(seconds_until_stopped(audio, ch, 2.0), 0.6);
}

TEST_F(SdlAudio, LoopingTurnedOnDuringASinglePassCarriesOn) {
  MixerAudio audio;
  audio.preload("beep.wav");
  int ch = audio.open_channel();
  audio.play(ch, beep_, false);
  audio.set_loop(ch, true);
  Uint64 start = SDL_GetTicks64();
  while (SDL_GetTicks64() - start < 700) {  // past two passes, with frames ticking
    audio.advance(0.005f);
    ASSERT_TRUE(audio.is_playing(ch));
    SDL_Delay(5);
  }
  audio.stop(ch);
  // A frame after stop() must not start another pass, although looping is still turned on.
  audio.advance(0.005f);
  EXPECT_FALSE(audio.is_playing(ch));
}

TEST_F(SdlAudio, ChannelsAreIndependent) {
  MixerAudio audio;
  int a = audio.open_channel(), b = audio.open_channel(), c = audio.open_channel();
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
  // Passing -1 asks for the number of channels without changing it. Channels count from 0, so
  // channel c needs at least c + 1 of them.
  EXPECT_GE(Mix_AllocateChannels(-1), c + 1);
  audio.play(a, beep_, true);
  audio.play(b, beep_, true);
  audio.stop(a);
  EXPECT_FALSE(audio.is_playing(a));
  EXPECT_TRUE(audio.is_playing(b));
  EXPECT_FALSE(audio.is_playing(c));
  EXPECT_FALSE(audio.is_playing(42));  // no such channel: nothing happens
  audio.play(42, beep_, false);
  audio.stop(-1);
}

// Every channel leaves the mix its headroom: a full volume is half the mixer's.
TEST_F(SdlAudio, VolumeMapsOntoTheMixerScale) {
  MixerAudio audio;
  int ch = audio.open_channel();
  EXPECT_EQ(Mix_Volume(ch, -1), 64) << "a new channel";
  // SDL_mixer's scale runs to 128, so full volume is 64 and 0.5 gives 32. Values outside 0 to 1
  // are clamped: 2.0 gives 64 and -1.0 gives 0.
  const std::pair<float, int> cases[] = {{1.0f, 64}, {0.5f, 32}, {0.0f, 0}, {2.0f, 64}, {-1.0f, 0}};
  for (auto [volume, mixer] : cases) {
    audio.set_volume(ch, volume);
    EXPECT_EQ(Mix_Volume(ch, -1), mixer) << volume;
  }
}

TEST_F(SdlAudio, PausedSoundsWaitAndStillCountAsPlaying) {
  MixerAudio audio;
  audio.preload("beep.wav");
  int ch = audio.open_channel();
  audio.play(ch, beep_, false);
  audio.pause_all(true);
  EXPECT_EQ(Mix_Paused(ch), 1);
  // Were the clip's time still running during the pause, its 0.3 s would be over by now and
  // is_playing() would turn false.
  SDL_Delay(500);  // longer than the clip
  EXPECT_TRUE(audio.is_playing(ch));
  audio.pause_all(false);
  EXPECT_EQ(Mix_Paused(ch), 0);
  EXPECT_GT(seconds_until_stopped(audio, ch, 2.0), 0.1);  // the rest of it plays after the pause
}

TEST_F(SdlAudio, AnUnreadableClipKeepsItsTimingSilently) {
  // Empties the log so that the message found below must come from this test.
  log().take_lines();
  MixerAudio audio;
  int ch = audio.open_channel();
  AudioClip missing{"missing.ogg", 0.25};
  audio.play(ch, missing, false);
  // The failure arises off the calling thread, so the test waits for the worker and runs one frame
  // before looking for the log message.
  audio.wait_for_decodes();
  audio.advance(0);
  EXPECT_TRUE(log().contains("missing.ogg"));
  EXPECT_TRUE(audio.is_playing(ch));
  double lasted = seconds_until_stopped(audio, ch, 2.0);
  EXPECT_GT(lasted, 0.15);
  EXPECT_LT(lasted, 1.0);
  audio.play(ch, missing, true);
  // Longer than the 0.25 s the clip claims, so the silent timing has to follow looping as well.
  SDL_Delay(300);
  EXPECT_TRUE(audio.is_playing(ch));
  audio.stop(ch);
  EXPECT_FALSE(audio.is_playing(ch));
}

TEST_F(SdlAudio, FallsBackToTheDummyDriverWhenTheDeviceFails) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied before the variable is changed, since setenv may invalidate the pointer getenv
  // returned.
  std::string saved = before ? before : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  log().take_lines();
  {
    MixerAudio audio;
    EXPECT_TRUE(audio.has_device());
    EXPECT_EQ(audio.driver(), "dummy");
    EXPECT_TRUE(log().contains("dummy"));
    int ch = audio.open_channel();
    audio.play(ch, beep_, false);
    EXPECT_TRUE(audio.is_playing(ch));
  }
  ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST_F(SdlAudio, ClipLengthComesFromTheDecodedSound) {
  struct Case {
    double seconds;
    int rate, channels;
  };
  for (Case c : {Case{0.3, 22050, 1}, Case{0.5, 44100, 2}, Case{1.25, 48000, 1}, Case{0.05, 8000, 2}}) {
    // The same path is rewritten for each case, so a length remembered by file name would fail
    // from the second case on.
    std::string path = folder_.file("len.wav");
    testing::write_sine_wav(path, c.seconds, c.rate, c.channels);
    EXPECT_NEAR(clip_length_seconds(path), c.seconds, 0.003) << c.rate << " Hz, " << c.channels << " ch";
  }
  log().take_lines();
  // A file that cannot be read or decoded yields 0 seconds instead of an error the caller must
  // catch.
  EXPECT_EQ(clip_length_seconds(folder_.file("nothing.wav")), 0.0);
  EXPECT_TRUE(log().contains("nothing.wav"));
  testing::write_file(folder_.file("junk.wav"), "this is not a sound");
  EXPECT_EQ(clip_length_seconds(folder_.file("junk.wav")), 0.0);
}

TEST_F(SdlAudio, ClipLengthWorksWhileTheGameHoldsTheMixer) {
  MixerAudio audio;
  audio.preload("beep.wav");
  int ch = audio.open_channel();
  audio.play(ch, beep_, true);
  EXPECT_NEAR(clip_length_seconds(folder_.file("beep.wav")), 0.3, 0.003);
  EXPECT_TRUE(audio.is_playing(ch));  // measuring did not close the game's device
}

// A sound first played before anything decoded it: play() neither reads the
// file nor starts it; the worker decodes it and the next frame starts it.
TEST_F(SdlAudio, ASoundNotYetDecodedIsDecodedOffTheCallingThreadAndStartsAFrameLater) {
  MixerAudio audio;
  int ch = audio.open_channel();
  audio.play(ch, beep_, false);
  EXPECT_EQ(Mix_Playing(ch), 0) << "started inside play(): it was decoded there";
  EXPECT_TRUE(audio.is_playing(ch)) << "its time runs from the press all the same";
  audio.wait_for_decodes();
  ASSERT_NE(audio.decoded("beep.wav"), nullptr);
  // Finishing the decode does not start the sound; the next advance() does, and a step of zero
  // time is enough.
  audio.advance(0);
  EXPECT_NE(Mix_Playing(ch), 0);
  EXPECT_LT(seconds_until_stopped(audio, ch, 2.0), 1.0);
  // Decoded once: a second play starts at once.
  audio.play(ch, beep_, false);
  EXPECT_NE(Mix_Playing(ch), 0);
  EXPECT_EQ(audio.decoded_count(), 1u);
}

// Four full-scale sounds at once, recorded by SDL's disk driver: the
// headroom and the output limiter keep every sample under full scale.
TEST_F(SdlAudio, TheMixStaysUnderFullScale) {
  const std::string loud = folder_.file("loud.wav");
  {
    const int rate = 44100, frames = rate / 2;
    std::ofstream out(loud, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 header bytes plus 22050 frames of 2 bytes, 44136 in
    // all.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // A square wave that changes sign every 50 samples, so it sits at full scale throughout. The
    // cast keeps the bit pattern of the negative samples.
    for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 32767 : -32767));
  }
  const std::string recorded = folder_.file("mix.raw");
  const char* was = std::getenv("SDL_AUDIODRIVER");
  const std::string before = was ? was : "";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", recorded.c_str(), 1);
  {
    // The inner scope destroys the mixer before the recording is read, so the device is closed by
    // then.
    MixerAudio audio;
    ASSERT_EQ(audio.driver(), "disk");
    const AudioClip clip{"loud.wav", 0.5};
    // No advance() is called in this test, so the clip must be decoded beforehand for the four
    // sounds to start in play().
    audio.preload("loud.wav");
    // At half volume each, four aligned peaks would add up to 4 x 32767 / 2 = 65534, twice the
    // 16-bit range, so headroom alone cannot pass this test.
    for (int k = 0; k < 4; ++k) audio.play(audio.open_channel(), clip, false);
    SDL_Delay(400);
  }
  if (was)
    ::setenv("SDL_AUDIODRIVER", before.c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(recorded, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4096u);
  int loudest = 0;
  // Reads the raw recording as 16-bit samples; the bound skips an odd last byte, and widening to
  // int before abs() keeps -32768 in range.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t v;
    std::memcpy(&v, &bytes[i], 2);
    loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  }
  // The lower bound stops a silent recording from passing the check on the peak.
  EXPECT_GT(loudest, 20000) << "the sounds were heard";
  EXPECT_LT(loudest, 31500) << "the mix reached full scale";
}

// Long loops go through the mixer's music stream and are never decoded whole;
// the stream follows the channel's volume, pause and stop.
TEST_F(SdlAudio, LongClipsAreStreamedNotDecodedWhole) {
  testing::write_sine_wav(folder_.file("loop.wav"), 9.0);
  MixerAudio audio;
  const AudioClip loop{"loop.wav", 9.0};
  ASSERT_TRUE(MixerAudio::streams(loop));
  EXPECT_FALSE(MixerAudio::streams(beep_));
  int ch = audio.open_channel();
  audio.set_volume(ch, 0.5f);
  audio.play(ch, loop, true);
  EXPECT_NE(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32) << "half the volume, with the headroom";
  EXPECT_EQ(audio.decoded_count(), 0u);
  EXPECT_TRUE(audio.is_playing(ch));
  audio.set_volume(ch, 1.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  audio.pause_all(true);
  EXPECT_NE(Mix_PausedMusic(), 0);
  EXPECT_TRUE(audio.is_playing(ch));
  audio.pause_all(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  // A second long loop takes the one stream; the first keeps its timing silently.
  int other = audio.open_channel();
  audio.play(other, loop, true);
  EXPECT_TRUE(audio.is_playing(ch));
  EXPECT_TRUE(audio.is_playing(other));
  audio.stop(other);
  // Stopping the second loop ends the music and does not hand the stream back to the first, which
  // goes on silently until its own stop().
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_FALSE(audio.is_playing(other));
  audio.stop(ch);
  EXPECT_FALSE(audio.is_playing(ch));
  EXPECT_EQ(audio.decoded_count(), 0u);
}

TEST_F(SdlAudio, TheLoadingThreadDecodesAScenesShortSoundsOnly) {
  testing::write_sine_wav(folder_.file("loop.wav"), 9.0);
  testing::write_sine_wav(folder_.file("voice.wav"), 3.0);
  AssetStore& store = AssetStore::instance();
  store.add_entry({"test/beep", "clip", "beep.wav", 0, 0, 0.3});
  store.add_entry({"test/voice", "clip", "voice.wav", 0, 0, 3.0});
  store.add_entry({"test/loop", "clip", "loop.wav", 0, 0, 9.0});
  // A sprite entry and an id with no entry at all check that the hook passes over whatever is not
  // a clip.
  store.add_entry({"test/picture", "sprite", "beep.wav", 4, 4});
  MixerAudio audio;
  auto hook = audio.preload_hook();
  std::thread loading([&] {
    for (const char* id : {"test/beep", "test/voice", "test/loop", "test/picture", "not/listed"}) hook(id);
  });
  // No wait_for_decodes() follows, so the hook has to finish decoding on the loading thread before
  // it returns.
  loading.join();
  EXPECT_NE(audio.decoded("beep.wav"), nullptr);
  EXPECT_EQ(audio.decoded_count(), 1u) << "voices wait for their first play, loops stream";
}

}  // namespace
}  // namespace engine
