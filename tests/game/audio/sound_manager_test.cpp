// The sound operations: which channel, clip, volume and loop each uses, what
// they leave alone, and the guards that make them do nothing.
#include <functional>

#include "game/state/utilities.h"
#include "tests/game/audio/sound_fixture.h"

namespace game {
namespace {

using testing::ChannelSnapshot;
using testing::clip;
using testing::kMusic;
using testing::kSfx;

class SoundOperations : public testing::SoundScenes {};

TEST_F(SoundOperations, EachOperationPlaysItsClipOnItsChannel) {
  struct Case {
    const char* name;
    std::function<void(SoundManager&)> op;
    std::string channel, clip;
    float volume;
    bool loop;
  };
  const std::vector<Case> cases = {
      {"PlayButtonClickSound", [](SoundManager& s) { s.PlayButtonClickSound(); }, "SoundManager", "sfx/click", kSfx, false},
      {"PlayBackGroundSound", [](SoundManager& s) { s.PlayBackGroundSound(); }, "SoundManager", "sfx/click", kMusic, false},
      {"PlayswipeBtnSound", [](SoundManager& s) { s.PlayswipeBtnSound(); }, "SoundManager", "sfx/swipe", kSfx, false},
      {"PlaySelectionbtnSound", [](SoundManager& s) { s.PlaySelectionbtnSound(); }, "SoundManager", "sfx/select", kSfx, false},
      {"PlayGreatYouDidSound", [](SoundManager& s) { s.PlayGreatYouDidSound(); }, "SoundManager", "voice/great", kSfx, false},
      {"PlayMatchTheLatterWithShapeSound", [](SoundManager& s) { s.PlayMatchTheLatterWithShapeSound(); }, "SoundManager", "voice/match", kSfx, false},
      {"PlayCrapInSound", [](SoundManager& s) { s.PlayCrapInSound(); }, "SoundManager", "sfx/crab_in", kSfx, true},
      {"PlayCrapOutSound", [](SoundManager& s) { s.PlayCrapOutSound(); }, "SoundManager", "sfx/crab_out", kSfx, true},
      {"PlayPickItemSound", [](SoundManager& s) { s.PlayPickItemSound(); }, "SoundManager", "sfx/pick", kSfx, false},
      {"PlayItemWrongPlaceSound", [](SoundManager& s) { s.PlayItemWrongPlaceSound(); }, "SoundManager", "sfx/wrong", kSfx, false},
      {"PlayBuildTheAnimalSound", [](SoundManager& s) { s.PlayBuildTheAnimalSound(); }, "SoundManager/LatterName", "voice/build", kSfx, false},
      {"PlayLatterStartSound", [](SoundManager& s) { s.PlayLatterStartSound(clip("voice/alif")); }, "SoundManager/LatterName", "voice/alif", kSfx, false},
      {"PlayerObjectNameSound", [](SoundManager& s) { s.PlayerObjectNameSound(clip("voice/camel")); }, "SoundManager/ObjectName", "voice/camel", kSfx, false},
      {"PlayCelebrationSound", [](SoundManager& s) { s.PlayCelebrationSound(clip("voice/yay")); }, "SoundManager/Celebration", "voice/yay", kSfx, false},
  };
  SoundManager& sm = start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leave each channel in a state no operation gives it.
    for (const std::string& path : all_paths()) {
      if (path == "SoundManager/BubbleLoop" || path == "SoundManager/SeaLoop") continue;
      Utilities::PlaySFX(channel(path), clip("voice/other"), 0.9f, true);
    }
    const std::vector<ChannelSnapshot> before = snapshot_all();
    const int starts_before = starts(c.channel);

    c.op(sm);

    const ChannelSnapshot target = snapshot(c.channel);
    EXPECT_EQ(target.clip, c.clip);
    EXPECT_FLOAT_EQ(target.volume, c.volume);
    EXPECT_EQ(target.loop, c.loop);
    EXPECT_TRUE(target.playing);
    EXPECT_FALSE(target.muted);
    EXPECT_EQ(target.starts, starts_before + 1);
    for (const ChannelSnapshot& other : before)
      if (other.path != c.channel) {
        EXPECT_EQ(snapshot(other.path), other);
      }
  }
}

TEST_F(SoundOperations, VolumesAreReadWhenASoundStarts) {
  SoundManager& sm = start();
  sm.PlayLatterStartSound(clip("voice/alif"));
  GameManager::Instance.get()->SfxSoundLevel = 0.25f;
  EXPECT_FLOAT_EQ(channel("SoundManager/LatterName")->volume(), kSfx);
  sm.PlayLatterStartSound(clip("voice/alif"));
  EXPECT_FLOAT_EQ(channel("SoundManager/LatterName")->volume(), 0.25f);
  GameManager::Instance.get()->MusicSoundLevel = 0.75f;
  sm.PlayBackGroundSound();
  EXPECT_FLOAT_EQ(channel("SoundManager")->volume(), 0.75f);
}

TEST_F(SoundOperations, OwnChannelSoundsCutEachOtherOff) {
  SoundManager& sm = start();
  sm.PlayCrapInSound();
  h.seconds(5);  // longer than the clip: the walking loop goes on
  EXPECT_TRUE(channel("SoundManager")->is_playing());

  sm.PlayCrapOutSound();
  EXPECT_EQ(snapshot("SoundManager").clip, "sfx/crab_out");
  EXPECT_TRUE(channel("SoundManager")->loop());

  sm.PlayPickItemSound();
  EXPECT_EQ(snapshot("SoundManager").clip, "sfx/pick");
  EXPECT_FALSE(channel("SoundManager")->loop());
  h.seconds(2.5f);
  EXPECT_FALSE(channel("SoundManager")->is_playing());

  sm.PlayCrapInSound();
  sm.StopSound();
  EXPECT_FALSE(channel("SoundManager")->is_playing());
  EXPECT_TRUE(channel("SoundManager/BubbleLoop")->is_playing());  // only the own channel stops
}

TEST_F(SoundOperations, StopInGameLoopStopsOnlyThatChannel) {
  SoundManager& sm = start();
  channel("SoundManager/InGameLoop")->play();
  sm.PlayLatterStartSound(clip("voice/alif"));
  sm.StopInGameLoop();
  EXPECT_FALSE(channel("SoundManager/InGameLoop")->is_playing());
  EXPECT_TRUE(channel("SoundManager/LatterName")->is_playing());
  EXPECT_TRUE(channel("SoundManager")->is_playing());
}

// A missing clip, channel or game state: the operation does nothing, and
// whatever was sounding goes on untouched.
struct GuardCase {
  const char* name;
  std::function<void(testing::SoundScenes&, SoundManager&)> brk;
  std::function<void(SoundManager&)> op;
};

void destroy_object(testing::SoundScenes& f, const char* path) {
  f.engine.world().destroy(f.engine.world().find_by_path(path));
}

const engine::AssetRef<engine::AudioClip> kUnassigned;
const engine::AssetRef<engine::AudioClip> kUnknown("no/such/clip");

const std::vector<GuardCase> kGuardCases = {
    {"ClickNotAssigned", [](auto&, SoundManager& s) { s.buttonClickSound = kUnassigned; },
     [](SoundManager& s) { s.PlayButtonClickSound(); }},
    {"ClickNamesNoClip", [](auto&, SoundManager& s) { s.buttonClickSound = kUnknown; },
     [](SoundManager& s) { s.PlayBackGroundSound(); }},
    {"SwipeNotAssigned", [](auto&, SoundManager& s) { s.swipeBtnSound = kUnassigned; },
     [](SoundManager& s) { s.PlayswipeBtnSound(); }},
    {"SelectionNotAssigned", [](auto&, SoundManager& s) { s.PlaySelectionSound = kUnassigned; },
     [](SoundManager& s) { s.PlaySelectionbtnSound(); }},
    {"PraiseNotAssigned", [](auto&, SoundManager& s) { s.GreatYouDidItSound = kUnassigned; },
     [](SoundManager& s) { s.PlayGreatYouDidSound(); }},
    {"MatchInstructionNotAssigned", [](auto&, SoundManager& s) { s.MatchTheLatterWithShape = kUnassigned; },
     [](SoundManager& s) { s.PlayMatchTheLatterWithShapeSound(); }},
    {"CrabInNotAssigned", [](auto&, SoundManager& s) { s.CrapInSound = kUnassigned; },
     [](SoundManager& s) { s.PlayCrapInSound(); }},
    {"CrabOutNotAssigned", [](auto&, SoundManager& s) { s.CrapoutSound = kUnassigned; },
     [](SoundManager& s) { s.PlayCrapOutSound(); }},
    {"PickNotAssigned", [](auto&, SoundManager& s) { s.PickItemSound = kUnassigned; },
     [](SoundManager& s) { s.PlayPickItemSound(); }},
    {"WrongPlaceNotAssigned", [](auto&, SoundManager& s) { s.ItemWrongPlaceSound = kUnassigned; },
     [](SoundManager& s) { s.PlayItemWrongPlaceSound(); }},
    {"BuildInstructionNotAssigned", [](auto&, SoundManager& s) { s.BuildTheAnimalSound = kUnassigned; },
     [](SoundManager& s) { s.PlayBuildTheAnimalSound(); }},
    {"LetterClipNotGiven", [](auto&, SoundManager&) {},
     [](SoundManager& s) { s.PlayLatterStartSound(kUnassigned); }},
    {"ObjectClipNamesNoClip", [](auto&, SoundManager&) {},
     [](SoundManager& s) { s.PlayerObjectNameSound(kUnknown); }},
    {"CelebrationClipNotGiven", [](auto&, SoundManager&) {},
     [](SoundManager& s) { s.PlayCelebrationSound(kUnassigned); }},
    {"VoiceChannelNeverAssigned", [](auto&, SoundManager& s) { s.LatterNameSource.reset(); },
     [](SoundManager& s) { s.PlayLatterStartSound(clip("voice/camel")); }},
    {"CelebrationChannelDestroyed",
     [](auto& f, SoundManager&) { f.engine.world().destroy(f.channel("SoundManager/Celebration")); },
     [](SoundManager& s) { s.PlayCelebrationSound(clip("voice/camel")); }},
    {"ObjectNameChannelDestroyed",
     [](auto& f, SoundManager&) { f.engine.world().destroy(f.channel("SoundManager/ObjectName")); },
     [](SoundManager& s) { s.PlayerObjectNameSound(clip("voice/camel")); }},
    {"OwnChannelDestroyed", [](auto& f, SoundManager&) { f.engine.world().destroy(f.channel("SoundManager")); },
     [](SoundManager& s) { s.PlayButtonClickSound(); }},
    {"OwnChannelGoneThenStop", [](auto& f, SoundManager&) { f.engine.world().destroy(f.channel("SoundManager")); },
     [](SoundManager& s) { s.StopSound(); }},
    {"ExtraLoopGoneThenStop", [](auto&, SoundManager& s) { s.inGameLoopAudioSource.reset(); },
     [](SoundManager& s) { s.StopInGameLoop(); }},
    {"GameStateGoneEffects", [](auto& f, SoundManager&) { destroy_object(f, "GameManager"); },
     [](SoundManager& s) { s.PlayPickItemSound(); }},
    {"GameStateGoneVoice", [](auto& f, SoundManager&) { destroy_object(f, "GameManager"); },
     [](SoundManager& s) { s.PlayLatterStartSound(clip("voice/camel")); }},
    {"GameStateGoneMusicVolume", [](auto& f, SoundManager&) { destroy_object(f, "GameManager"); },
     [](SoundManager& s) { s.PlayBackGroundSound(); }},
};

class SoundGuards : public testing::SoundScenes, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SoundGuards, OperationDoesNothing) {
  SoundManager& sm = start();
  // Something already sounding on every channel the operations use.
  sm.PlayCrapInSound();
  sm.PlayLatterStartSound(clip("voice/alif"));
  sm.PlayerObjectNameSound(clip("voice/alif"));
  sm.PlayCelebrationSound(clip("voice/alif"));
  channel("SoundManager/InGameLoop")->play();
  GetParam().brk(*this, sm);
  const std::vector<ChannelSnapshot> before = snapshot_all();
  GetParam().op(sm);
  EXPECT_EQ(snapshot_all(), before);
}

INSTANTIATE_TEST_SUITE_P(EachGuard, SoundGuards, ::testing::ValuesIn(kGuardCases),
                         [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

TEST_F(SoundOperations, PlaySfxSetsLoopVolumeAndClipAndRestartsFromTheBeginning) {
  start();
  engine::AudioChannel* voice = channel("SoundManager/LatterName");
  Utilities::PlaySFX(voice, clip("voice/alif"), 0.4f, true);
  EXPECT_EQ(snapshot("SoundManager/LatterName"),
            (ChannelSnapshot{"SoundManager/LatterName", "voice/alif", true, false, true, 0.4f, 1}));
  h.seconds(1);
  // The same clip again starts over: a second start, and it runs its full length.
  Utilities::PlaySFX(voice, clip("voice/alif"), 0.5f, false);
  EXPECT_EQ(starts("SoundManager/LatterName"), 2);
  h.seconds(1.5f);
  EXPECT_TRUE(voice->is_playing());
  h.seconds(1);
  EXPECT_FALSE(voice->is_playing());

  // Mute is left alone: a muted channel plays silently.
  voice->set_mute(true);
  Utilities::PlaySFX(voice, clip("voice/camel"), 0.5f, false);
  EXPECT_TRUE(voice->is_playing());
  EXPECT_TRUE(voice->mute());
  EXPECT_FLOAT_EQ(voice->audible_volume(), 0.0f);

  // No channel: nothing happens.
  const auto before = snapshot_all();
  Utilities::PlaySFX(engine::Ref<engine::AudioChannel>(), clip("voice/alif"), 1, true);
  Utilities::PlaySFX(nullptr, clip("voice/alif"), 1, true);
  EXPECT_EQ(snapshot_all(), before);
}

}  // namespace
}  // namespace game
