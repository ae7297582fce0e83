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

// Puts the effects channels into a known odd state, runs one operation, then checks its target in
// full and compares the other channels with their snapshots. No frame runs in between, so a
// difference can come only from the operation.
TEST_F(SoundOperations, EachOperationPlaysItsClipOnItsChannel) {
  struct Case {
    const char* name;
    std::function<void(SoundManager&)> op;
    // The path of the channel that should sound, and the id of the clip expected on it.
    std::string channel, clip;
    float volume;
    bool loop;
  };
  // Two kinds of row stand out: PlayBackGroundSound plays the click clip once at the music level
  // on the own channel, not on a background loop, and the two crab sounds are the ones that loop.
  const std::vector<Case> cases = {
      {"PlayButtonClickSound", [](SoundManager& s) { s.play_button_click_sound(); }, "SoundManager", "sfx/click", kSfx,
       false},
      {"PlayBackGroundSound", [](SoundManager& s) { s.play_background_sound(); }, "SoundManager", "sfx/click", kMusic,
       false},
      {"PlayswipeBtnSound", [](SoundManager& s) { s.play_swipe_button_sound(); }, "SoundManager", "sfx/swipe", kSfx,
       false},
      {"PlaySelectionbtnSound", [](SoundManager& s) { s.play_selection_button_sound(); }, "SoundManager", "sfx/select",
       kSfx, false},
      {"PlayGreatYouDidSound", [](SoundManager& s) { s.play_great_you_did_sound(); }, "SoundManager", "voice/great",
       kSfx, false},
      {"PlayMatchTheLatterWithShapeSound", [](SoundManager& s) { s.play_match_the_letter_with_shape_sound(); },
       "SoundManager", "voice/match", kSfx, false},
      {"PlayCrapInSound", [](SoundManager& s) { s.play_crab_in_sound(); }, "SoundManager", "sfx/crab_in", kSfx, true},
      {"PlayCrapOutSound", [](SoundManager& s) { s.play_crab_out_sound(); }, "SoundManager", "sfx/crab_out", kSfx,
       true},
      {"PlayPickItemSound", [](SoundManager& s) { s.play_pick_item_sound(); }, "SoundManager", "sfx/pick", kSfx, false},
      {"PlayItemWrongPlaceSound", [](SoundManager& s) { s.play_item_wrong_place_sound(); }, "SoundManager", "sfx/wrong",
       kSfx, false},
      {"PlayBuildTheAnimalSound", [](SoundManager& s) { s.play_build_the_animal_sound(); }, "SoundManager/LatterName",
       "voice/build", kSfx, false},
      {"PlayLatterStartSound", [](SoundManager& s) { s.play_letter_start_sound(clip("voice/alif")); },
       "SoundManager/LatterName", "voice/alif", kSfx, false},
      {"PlayerObjectNameSound", [](SoundManager& s) { s.player_object_name_sound(clip("voice/camel")); },
       "SoundManager/ObjectName", "voice/camel", kSfx, false},
      {"PlayCelebrationSound", [](SoundManager& s) { s.play_celebration_sound(clip("voice/yay")); },
       "SoundManager/Celebration", "voice/yay", kSfx, false},
  };
  SoundManager& sm = start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leave each channel in a state no operation gives it.
    for (const std::string& path : all_paths()) {
      // No row plays on the background loops, so they keep running as they are; the snapshots
      // still cover them.
      if (path == "SoundManager/BubbleLoop" || path == "SoundManager/SeaLoop") continue;
      // This clip and the volume 0.9 match no row, so a clip or volume the operation failed to set
      // would show.
      Utilities::play_effects(channel(path), clip("voice/other"), 0.9f, true);
    }
    // Taken after the preparation, which itself adds a start to each channel it touches.
    const std::vector<ChannelSnapshot> before = snapshot_all();
    const int starts_before = starts(c.channel);

    c.op(sm);

    const ChannelSnapshot target = snapshot(c.channel);
    EXPECT_EQ(target.clip, c.clip);
    EXPECT_FLOAT_EQ(target.volume, c.volume);
    EXPECT_EQ(target.loop, c.loop);
    EXPECT_TRUE(target.playing);
    EXPECT_FALSE(target.muted);
    // Exactly one more start: the sound was begun afresh, and not twice.
    EXPECT_EQ(target.starts, starts_before + 1);
    for (const ChannelSnapshot& other : before)
      if (other.path != c.channel) {
        // Compares the start count too, so a channel that was restarted with the same settings
        // would still be noticed.
        EXPECT_EQ(snapshot(other.path), other);
      }
  }
}

// An operation copies the level to the channel when it is called. The voice starts at 0.6, keeps
// that when the level drops to 0.25, and takes 0.25 when it is played again.
TEST_F(SoundOperations, VolumesAreReadWhenASoundStarts) {
  SoundManager& sm = start();
  sm.play_letter_start_sound(clip("voice/alif"));
  GameState::instance.get()->effects_sound_level = 0.25f;
  EXPECT_FLOAT_EQ(channel("SoundManager/LatterName")->volume(), kSfx);
  sm.play_letter_start_sound(clip("voice/alif"));
  EXPECT_FLOAT_EQ(channel("SoundManager/LatterName")->volume(), 0.25f);
  // The music level in turn reaches the own channel through play_background_sound().
  GameState::instance.get()->music_sound_level = 0.75f;
  sm.play_background_sound();
  EXPECT_FLOAT_EQ(channel("SoundManager")->volume(), 0.75f);
}

// These sounds share a single channel, so each new one replaces the clip and the loop flag of the
// one before.
TEST_F(SoundOperations, OwnChannelSoundsCutEachOtherOff) {
  SoundManager& sm = start();
  sm.play_crab_in_sound();
  h.seconds(5);  // longer than the clip: the walking loop goes on
  EXPECT_TRUE(channel("SoundManager")->is_playing());

  // One looping sound follows another here, so the flag must still be set after the change.
  sm.play_crab_out_sound();
  EXPECT_EQ(snapshot("SoundManager").clip, "sfx/crab_out");
  EXPECT_TRUE(channel("SoundManager")->loop());

  // A sound that plays once must clear the loop flag left by the crab sound, or it would repeat
  // without end.
  sm.play_pick_item_sound();
  EXPECT_EQ(snapshot("SoundManager").clip, "sfx/pick");
  EXPECT_FALSE(channel("SoundManager")->loop());
  // Past the 2 second length of the clip, so the channel has run out without a stop call.
  h.seconds(2.5f);
  EXPECT_FALSE(channel("SoundManager")->is_playing());

  // Starts a looping sound again, so the silence that follows is due to stop_sound() and not to
  // the clip ending.
  sm.play_crab_in_sound();
  sm.stop_sound();
  EXPECT_FALSE(channel("SoundManager")->is_playing());
  EXPECT_TRUE(channel("SoundManager/BubbleLoop")->is_playing());  // only the own channel stops
}

TEST_F(SoundOperations, StopInGameLoopStopsOnlyThatChannel) {
  SoundManager& sm = start();
  // Started directly on the channel, so that there is something for the manager to stop.
  channel("SoundManager/InGameLoop")->play();
  sm.play_letter_start_sound(clip("voice/alif"));
  sm.stop_in_game_loop();
  EXPECT_FALSE(channel("SoundManager/InGameLoop")->is_playing());
  EXPECT_TRUE(channel("SoundManager/LatterName")->is_playing());
  // Still playing the clip from start-up, as just one frame has passed since then.
  EXPECT_TRUE(channel("SoundManager")->is_playing());
}

// A missing clip, channel or game state: the operation does nothing, and
// whatever was sounding goes on untouched.
struct GuardCase {
  // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Takes the fixture as well as the manager, because some cases destroy objects or channels
  // through the world.
  std::function<void(testing::SoundScenes&, SoundManager&)> brk;
  std::function<void(SoundManager&)> op;
};

// Free functions like this one and the lambdas in the table can reach engine and channel() because
// the fixture declares its members public.
void destroy_object(testing::SoundScenes& f, const char* path) {
  f.engine.world().destroy(f.engine.world().find_by_path(path));
}

// Two ways for a clip to be missing: a reference that was given no id, and one whose id has no
// clip in the store.
const engine::AssetRef<engine::AudioClip> kUnassigned;
const engine::AssetRef<engine::AudioClip> kUnknown("no/such/clip");

// Each row breaks one thing and then calls an operation that needs it. Rows about channels or game
// state use clips that exist, so the clip check cannot be what stops them. Where the clip is an
// argument, nothing is broken beforehand and the operation itself receives the bad reference.
// ClickNamesNoClip goes through play_background_sound(), which uses the same clip field as the
// button click.
const std::vector<GuardCase> kGuardCases = {
    {"ClickNotAssigned", [](auto&, SoundManager& s) { s.button_click_sound = kUnassigned; },
     [](SoundManager& s) { s.play_button_click_sound(); }},
    {"ClickNamesNoClip", [](auto&, SoundManager& s) { s.button_click_sound = kUnknown; },
     [](SoundManager& s) { s.play_background_sound(); }},
    {"SwipeNotAssigned", [](auto&, SoundManager& s) { s.swipe_button_sound = kUnassigned; },
     [](SoundManager& s) { s.play_swipe_button_sound(); }},
    {"SelectionNotAssigned", [](auto&, SoundManager& s) { s.play_selection_sound = kUnassigned; },
     [](SoundManager& s) { s.play_selection_button_sound(); }},
    {"PraiseNotAssigned", [](auto&, SoundManager& s) { s.great_you_did_it_sound = kUnassigned; },
     [](SoundManager& s) { s.play_great_you_did_sound(); }},
    {"MatchInstructionNotAssigned", [](auto&, SoundManager& s) { s.match_the_letter_with_shape = kUnassigned; },
     [](SoundManager& s) { s.play_match_the_letter_with_shape_sound(); }},
    {"CrabInNotAssigned", [](auto&, SoundManager& s) { s.crab_in_sound = kUnassigned; },
     [](SoundManager& s) { s.play_crab_in_sound(); }},
    {"CrabOutNotAssigned", [](auto&, SoundManager& s) { s.crab_out_sound = kUnassigned; },
     [](SoundManager& s) { s.play_crab_out_sound(); }},
    {"PickNotAssigned", [](auto&, SoundManager& s) { s.pick_item_sound = kUnassigned; },
     [](SoundManager& s) { s.play_pick_item_sound(); }},
    {"WrongPlaceNotAssigned", [](auto&, SoundManager& s) { s.item_wrong_place_sound = kUnassigned; },
     [](SoundManager& s) { s.play_item_wrong_place_sound(); }},
    {"BuildInstructionNotAssigned", [](auto&, SoundManager& s) { s.build_the_animal_sound = kUnassigned; },
     [](SoundManager& s) { s.play_build_the_animal_sound(); }},
    {"LetterClipNotGiven", [](auto&, SoundManager&) {},
     [](SoundManager& s) { s.play_letter_start_sound(kUnassigned); }},
    {"ObjectClipNamesNoClip", [](auto&, SoundManager&) {},
     [](SoundManager& s) { s.player_object_name_sound(kUnknown); }},
    {"CelebrationClipNotGiven", [](auto&, SoundManager&) {},
     [](SoundManager& s) { s.play_celebration_sound(kUnassigned); }},
    {"VoiceChannelNeverAssigned", [](auto&, SoundManager& s) { s.letter_name_source.reset(); },
     [](SoundManager& s) { s.play_letter_start_sound(clip("voice/camel")); }},
    {"CelebrationChannelDestroyed",
     [](auto& f, SoundManager&) { f.engine.world().destroy(f.channel("SoundManager/Celebration")); },
     [](SoundManager& s) { s.play_celebration_sound(clip("voice/camel")); }},
    {"ObjectNameChannelDestroyed",
     [](auto& f, SoundManager&) { f.engine.world().destroy(f.channel("SoundManager/ObjectName")); },
     [](SoundManager& s) { s.player_object_name_sound(clip("voice/camel")); }},
    {"OwnChannelDestroyed", [](auto& f, SoundManager&) { f.engine.world().destroy(f.channel("SoundManager")); },
     [](SoundManager& s) { s.play_button_click_sound(); }},
    {"OwnChannelGoneThenStop", [](auto& f, SoundManager&) { f.engine.world().destroy(f.channel("SoundManager")); },
     [](SoundManager& s) { s.stop_sound(); }},
    {"ExtraLoopGoneThenStop", [](auto&, SoundManager& s) { s.in_game_loop_audio_source.reset(); },
     [](SoundManager& s) { s.stop_in_game_loop(); }},
    {"GameStateGoneEffects", [](auto& f, SoundManager&) { destroy_object(f, "GameManager"); },
     [](SoundManager& s) { s.play_pick_item_sound(); }},
    {"GameStateGoneVoice", [](auto& f, SoundManager&) { destroy_object(f, "GameManager"); },
     [](SoundManager& s) { s.play_letter_start_sound(clip("voice/camel")); }},
    {"GameStateGoneMusicVolume", [](auto& f, SoundManager&) { destroy_object(f, "GameManager"); },
     [](SoundManager& s) { s.play_background_sound(); }},
};

// SoundScenes already derives from the GoogleTest base class, so the parameter comes from the
// separate interface class that TEST_P needs alongside it.
class SoundGuards : public testing::SoundScenes, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SoundGuards, OperationDoesNothing) {
  SoundManager& sm = start();
  // Something already sounding on every channel the operations use.
  sm.play_crab_in_sound();
  // With the crab sound on the own channel, these calls and the one on InGameLoop leave a sound on
  // each of the five effects channels. An operation that stopped or restarted one of them would
  // change its snapshot.
  sm.play_letter_start_sound(clip("voice/alif"));
  sm.player_object_name_sound(clip("voice/alif"));
  sm.play_celebration_sound(clip("voice/alif"));
  channel("SoundManager/InGameLoop")->play();
  // Comes before the snapshot, so the damage itself is part of both sides of the comparison.
  GetParam().brk(*this, sm);
  const std::vector<ChannelSnapshot> before = snapshot_all();
  GetParam().op(sm);
  // Covers all seven channels. No time passes between the two snapshots, so no clip can run out
  // and blur the result.
  EXPECT_EQ(snapshot_all(), before);
}

// The last argument names each test after its row instead of its index.
INSTANTIATE_TEST_SUITE_P(EachGuard, SoundGuards, ::testing::ValuesIn(kGuardCases),
                         [](const ::testing::TestParamInfo<GuardCase>& test) { return std::string(test.param.name); });

// Calls play_effects() directly, without a manager operation in between. The wait times are set
// against the 2 second clip.
TEST_F(SoundOperations, PlaySfxSetsLoopVolumeAndClipAndRestartsFromTheBeginning) {
  start();
  engine::AudioChannel* voice = channel("SoundManager/LatterName");
  Utilities::play_effects(voice, clip("voice/alif"), 0.4f, true);
  // The final 1 is the start count: this channel had not been started before.
  EXPECT_EQ(snapshot("SoundManager/LatterName"),
            (ChannelSnapshot{"SoundManager/LatterName", "voice/alif", true, false, true, 0.4f, 1}));
  h.seconds(1);
  // The same clip again starts over: a second start, and it runs its full length.
  Utilities::play_effects(voice, clip("voice/alif"), 0.5f, false);
  // The loop flag is now off, and the clip was 1 second in when it was played again.
  EXPECT_EQ(starts("SoundManager/LatterName"), 2);
  // Had the clip simply run on, it would have ended 1 second after the second call; still playing
  // after 1.5 seconds proves that it began again.
  h.seconds(1.5f);
  EXPECT_TRUE(voice->is_playing());
  // 2.5 seconds after the second call, the full 2 seconds have passed and the clip must not
  // repeat.
  h.seconds(1);
  EXPECT_FALSE(voice->is_playing());

  // Mute is left alone: a muted channel plays silently.
  voice->set_mute(true);
  // The new clip starts although the channel is muted; play_effects() neither refuses to play nor
  // clears the mute.
  Utilities::play_effects(voice, clip("voice/camel"), 0.5f, false);
  EXPECT_TRUE(voice->is_playing());
  EXPECT_TRUE(voice->mute());
  EXPECT_FLOAT_EQ(voice->audible_volume(), 0.0f);

  // No channel: nothing happens.
  const auto before = snapshot_all();
  // An empty reference and a plain null pointer are both tried, as callers may pass either.
  Utilities::play_effects(engine::Ref<engine::AudioChannel>(), clip("voice/alif"), 1, true);
  Utilities::play_effects(nullptr, clip("voice/alif"), 1, true);
  EXPECT_EQ(snapshot_all(), before);
}

}  // namespace
}  // namespace game
