// The background loop of the active scene, the music and sound switches,
// start-up of the manager and its single instance across scene loads.
#include <string>

#include "engine/scene/content_loader.h"
#include "game/components.h"
#include "tests/game/audio/sound_fixture.h"

namespace game {
namespace {

using testing::clip;
using testing::kMusic;

// World paths of the two background channels, as channel() and starts() look them up. They must
// match the object names that build_sound_manager() gives its last two children.
constexpr const char* kBubble = "SoundManager/BubbleLoop";
constexpr const char* kSea = "SoundManager/SeaLoop";

// An empty subclass gives these tests their own suite name. GoogleTest builds a new fixture object
// for each test, so the engine, the world and the hooks are new each time as well.
class BackgroundLoop : public testing::SoundScenes {};

// Each case passes through a scene that wants the opposite loop. For index 1 the route is scene 0,
// scene 3, scene 1: sea starts in 3, then bubble must start again and sea must stop in 1.
TEST_F(BackgroundLoop, EachBuildIndexHasItsLoop) {
  struct Case {
    int index;
    const char* wanted;
    const char* other;
  };
  // Indices 0 to 2 want the bubble loop, 3 and 4 the sea loop.
  for (const Case& c : std::vector<Case>{
           {0, kBubble, kSea}, {1, kBubble, kSea}, {2, kBubble, kSea}, {3, kSea, kBubble}, {4, kSea, kBubble}}) {
    SCOPED_TRACE(c.index);
    // A new pair of managers per case, so that loops left running by the case before have no part
    // in the result.
    fresh_start();
    // Come from the other side, so every case has to switch.
    load_and_step(c.index >= 3 ? 2 : 3);
    // For index 0 this runs the start-up scene a second time with the first manager still alive,
    // so that case also covers a duplicate pair being built.
    load_and_step(c.index);
    engine::AudioChannel* wanted = channel(c.wanted);
    EXPECT_TRUE(wanted->is_playing());
    EXPECT_TRUE(wanted->loop());
    EXPECT_FLOAT_EQ(wanted->volume(), kMusic);
    // Wrapping one side in std::string compares the characters; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(wanted->clip_ref().id(), c.wanted == std::string(kBubble) ? "loop/bubble" : "loop/sea");
    EXPECT_FALSE(channel(c.other)->is_playing());
  }
}

// The start count tells a loop that ran on from one that was stopped and started again, since
// is_playing() is true in both cases.
TEST_F(BackgroundLoop, SwitchesOnTheFirstFrameOfTheNewSceneAndNeverRestartsARunningLoop) {
  start();
  EXPECT_TRUE(channel(kBubble)->is_playing());
  EXPECT_EQ(starts(kBubble), 1);
  // Scenes 1 and 2 want the loop that is already running, and the thirty frames give a check made
  // on each frame many chances to start it again by mistake.
  load_and_step(1);
  load_and_step(2);
  h.frames(30);
  EXPECT_EQ(starts(kBubble), 1);
  EXPECT_EQ(starts(kSea), 0);

  // Loads without the step that load_and_step() adds, to look at the channels between the scene
  // change and its first frame.
  engine.scenes().load(3);
  EXPECT_TRUE(channel(kBubble)->is_playing());  // nothing until the scene's first frame
  engine.step();
  EXPECT_TRUE(channel(kSea)->is_playing());
  EXPECT_FALSE(channel(kBubble)->is_playing());
  // Sea is right for scene 4 too, so its count must stay at 1.
  load_and_step(4);
  h.frames(30);
  EXPECT_EQ(starts(kSea), 1);

  load_and_step(2);
  EXPECT_TRUE(channel(kBubble)->is_playing());
  EXPECT_FALSE(channel(kSea)->is_playing());
  // One start in scene 0 and one on the return from scene 4.
  EXPECT_EQ(starts(kBubble), 2);
}

// The state of the wanted loop decides: while it plays, the other channel is left as it is, and
// once it has stopped, both channels are put right together.
TEST_F(BackgroundLoop, AStoppedLoopIsStartedAgainAndTheOtherLeftAloneWhileRight) {
  start();
  // The other loop playing while the right one plays is not touched.
  channel(kSea)->play();
  // Both loops are playing now, in scene 0, which wants bubble; these frames must not stop sea.
  h.frames(2);
  EXPECT_TRUE(channel(kSea)->is_playing());
  // The right loop stopped by someone else comes back on the next frame, with the other stopped.
  channel(kBubble)->stop();
  h.frames(1);
  EXPECT_TRUE(channel(kBubble)->is_playing());
  EXPECT_FALSE(channel(kSea)->is_playing());
}

// A loop takes the music level when it starts and does not follow it afterwards. Bubble starts at
// 0.3 and keeps that when the level goes to 0.9; sea, started later in scene 3, gets 0.9.
TEST_F(BackgroundLoop, MusicVolumeReachesALoopOnlyWhenItStarts) {
  start();
  GameState::instance.get()->music_sound_level = 0.9f;
  h.frames(5);
  EXPECT_FLOAT_EQ(channel(kBubble)->volume(), kMusic);
  load_and_step(3);
  EXPECT_FLOAT_EQ(channel(kSea)->volume(), 0.9f);
}

// Each case takes away one thing that the change from bubble to sea uses, then enters scene 3.
// Without the wanted loop or the game state no change is made; without the other loop the change
// is made but cannot stop it.
TEST_F(BackgroundLoop, MissingLoopsOrGameStateLeaveTheLoopsAlone) {
  struct Case {
    const char* what;
    std::function<void(SoundManager&)> brk;
    // True in each row, for different reasons: in two rows no change takes place, and in the
    // bubble row the manager has lost its reference, so the channel plays on with nothing to stop
    // it.
    bool bubble_playing_after;  // in scene 3
  };
  // The third row captures the fixture because the game state is removed through the world, not
  // through the manager.
  const std::vector<Case> cases = {
      // The wanted loop missing: nothing happens, the bubble loop plays on.
      {"sea loop unassigned", [](SoundManager& s) { s.sea_background_loopable.reset(); }, true},
      // The other loop missing: the sea loop still starts.
      {"bubble loop unassigned", [](SoundManager& s) { s.bubble_background_loopable.reset(); }, true},
      {"game state gone", [this](SoundManager&) { engine.world().destroy(engine.world().find_by_path("GameManager")); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundManager& sm = fresh_start();
    load_and_step(2);
    // A baseline, so that the last check counts just the starts this case causes.
    const int sea_starts = starts(kSea);
    // Done before the load, so the first frame of scene 3 already meets the gap.
    c.brk(sm);
    load_and_step(3);
    // The extra frames show that a skipped change is not made late and a completed one is not
    // repeated.
    h.frames(3);
    EXPECT_EQ(channel(kBubble)->is_playing(), c.bubble_playing_after);
    // The row is recognised by its text, so renaming it in the table means changing this string
    // too.
    const bool sea_should_start = std::string(c.what) == "bubble loop unassigned";
    EXPECT_EQ(channel(kSea)->is_playing(), sea_should_start);
    EXPECT_EQ(starts(kSea), sea_starts + (sea_should_start ? 1 : 0));
  }
}

class SoundSwitches : public testing::SoundScenes {};

// Mute and play are separate states of a channel: the music switch sets the first, the scene logic
// the second. Loops therefore change over silently while music is off, and switching it on brings
// back the one that suits the current scene.
TEST_F(SoundSwitches, MusicSwitchMutesBothLoopsWhichKeepPlayingAndSwitching) {
  SoundManager& sm = start();
  sm.background_sound_off();
  EXPECT_TRUE(channel(kBubble)->mute());
  EXPECT_TRUE(channel(kSea)->mute());
  EXPECT_TRUE(channel(kBubble)->is_playing());
  for (const char* effect : {"SoundManager", "SoundManager/InGameLoop", "SoundManager/LatterName",
                             "SoundManager/Celebration", "SoundManager/ObjectName"})
    EXPECT_FALSE(channel(effect)->mute()) << effect;

  // Sea was muted while it was still stopped, and starting it must not clear that.
  load_and_step(3);
  EXPECT_TRUE(channel(kSea)->is_playing());
  EXPECT_TRUE(channel(kSea)->mute());
  EXPECT_FALSE(channel(kBubble)->is_playing());

  // Clears the mute on both loops, including bubble, which is stopped at this point.
  sm.background_sound_on();
  EXPECT_FALSE(channel(kBubble)->mute());
  EXPECT_FALSE(channel(kSea)->mute());
  EXPECT_TRUE(channel(kSea)->is_playing());
}

// The sound switch goes by child position: the own channel, then the children up to the last two.
// Of the six children here the first four are muted, and the loops escape because they were added
// last.
TEST_F(SoundSwitches, SoundSwitchMutesOwnAndChildrenButTheLastTwo) {
  SoundManager& sm = start();
  sm.mute_sound();
  EXPECT_FALSE(sm.is_sound);
  for (const char* effect : {"SoundManager", "SoundManager/InGameLoop", "SoundManager/LatterName",
                             "SoundManager/Celebration", "SoundManager/ObjectName"})
    EXPECT_TRUE(channel(effect)->mute()) << effect;
  EXPECT_FALSE(channel(kBubble)->mute());
  EXPECT_FALSE(channel(kSea)->mute());

  // Sounds still start, silently, and run their length.
  sm.play_pick_item_sound();
  sm.play_letter_start_sound(clip("voice/alif"));
  EXPECT_TRUE(channel("SoundManager")->is_playing());
  EXPECT_TRUE(channel("SoundManager/LatterName")->is_playing());
  // The mute shows in audible_volume(), not in volume(), which keeps the level set when the sound
  // started.
  EXPECT_FLOAT_EQ(channel("SoundManager/LatterName")->audible_volume(), 0.0f);
  // Longer than the 2 second clip, so the muted voice must have ended by itself.
  h.seconds(2.5f);
  EXPECT_FALSE(channel("SoundManager/LatterName")->is_playing());

  sm.unmute_sound();
  EXPECT_TRUE(sm.is_sound);
  for (const std::string& path : all_paths()) EXPECT_FALSE(channel(path)->mute()) << path;
}

// Each switch has its own set of channels, and undoing one must not undo the other.
TEST_F(SoundSwitches, TheTwoSwitchesStayIndependent) {
  struct Case {
    const char* what;
    // The switch calls to make, followed by the mute state expected on the five effects channels
    // and on the two loops.
    std::function<void(SoundManager&)> steps;
    bool effects_muted, loops_muted;
  };
  const std::vector<Case> cases = {
      {"music off, sound toggled",
       [](SoundManager& s) {
         // unmute_sound() has to spare the last two children just as mute_sound() does; unmuting
         // all of them would bring the music back here.
         s.background_sound_off();
         s.mute_sound();
         s.unmute_sound();
       },
       false, true},
      {"sound off, music toggled",
       [](SoundManager& s) {
         // The mirror case: background_sound_on() must unmute the two loops and leave the effects
         // muted.
         s.mute_sound();
         s.background_sound_off();
         s.background_sound_on();
       },
       true, false},
      {"both off",
       [](SoundManager& s) {
         s.mute_sound();
         s.background_sound_off();
       },
       true, true},
      {"both off then on",
       [](SoundManager& s) {
         s.background_sound_off();
         s.mute_sound();
         s.background_sound_on();
         s.unmute_sound();
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mute flags sit on the channels, so each row needs new ones to begin unmuted.
    SoundManager& sm = fresh_start();
    c.steps(sm);
    for (const char* effect : {"SoundManager", "SoundManager/InGameLoop", "SoundManager/LatterName",
                               "SoundManager/Celebration", "SoundManager/ObjectName"})
      EXPECT_EQ(channel(effect)->mute(), c.effects_muted) << effect;
    EXPECT_EQ(channel(kBubble)->mute(), c.loops_muted);
    EXPECT_EQ(channel(kSea)->mute(), c.loops_muted);
  }
}

// Tries the last-two rule at its edges: an object with a single child, and one with no channel of
// its own and a gap among its children.
TEST_F(SoundSwitches, SoundSwitchWithFewChildrenTouchesOnlyWhatIsThere) {
  startup_extra = [](engine::World& w) {
    engine::Object* small = w.create_object("Small");
    testing::add_channel(small);
    testing::add_channel(w.create_object("OnlyChild", small));
    // The children are A, NoChannel, B, L1 and L2 in that order; sparing the last two leaves the
    // first three to go through.
    engine::Object* bare = w.create_object("Bare");
    testing::add_channel(w.create_object("A", bare));
    // Placed between A and B, so that giving up at the gap would leave B unmuted.
    w.create_object("NoChannel", bare);
    testing::add_channel(w.create_object("B", bare));
    testing::add_channel(w.create_object("L1", bare));
    testing::add_channel(w.create_object("L2", bare));
  };
  start();
  // Managers added on other objects once the first is forgotten, so each
  // becomes the live one. One child: only the own channel is muted.
  engine::Object* small = engine.world().find_by_path("Small");
  engine::Object* bare = engine.world().find_by_path("Bare");
  // Otherwise the manager added next would meet the start-up one as the live instance and destroy
  // itself, as the copies in the single-instance test do.
  SoundManager::instance.reset();
  auto* small_manager = small->add_component<SoundManager>();
  small_manager->mute_sound();
  EXPECT_TRUE(small->get_component<engine::AudioChannel>()->mute());
  EXPECT_FALSE(engine.world().find_by_path("Small/OnlyChild")->get_component<engine::AudioChannel>()->mute());

  // A child without a channel is passed over; the rest before the last two are muted.
  SoundManager::instance.reset();
  auto* bare_manager = bare->add_component<SoundManager>();
  bare_manager->mute_sound();
  EXPECT_TRUE(engine.world().find_by_path("Bare/A")->get_component<engine::AudioChannel>()->mute());
  EXPECT_TRUE(engine.world().find_by_path("Bare/B")->get_component<engine::AudioChannel>()->mute());
  EXPECT_FALSE(engine.world().find_by_path("Bare/L1")->get_component<engine::AudioChannel>()->mute());
  EXPECT_FALSE(engine.world().find_by_path("Bare/L2")->get_component<engine::AudioChannel>()->mute());
  // The flag changes even though there was no own channel to mute.
  EXPECT_FALSE(bare_manager->is_sound);
}

class SoundManagerLife : public testing::SoundScenes {};

// The mute must follow is_sound, and the own channel must end up playing after exactly one start,
// whether it began on awake or the manager started it.
TEST_F(SoundManagerLife, StartAppliesTheSoundSwitchAndStartsTheOwnChannel) {
  struct Case {
    bool is_sound;
    bool already_playing;
  };
  for (const Case& c : std::vector<Case>{{true, false}, {false, false}, {true, true}, {false, true}}) {
    SCOPED_TRACE(::testing::Message() << "isSound " << c.is_sound << ", playing " << c.already_playing);
    // Captured by value because startup_extra still holds this function after the iteration that
    // made it, when a reference to c would have gone stale. It runs after the managers are built
    // and before their first frame, so start-up sees these values.
    startup_extra = [c](engine::World& w) {
      auto* sm = w.find_by_path("SoundManager")->get_component<SoundManager>();
      sm->is_sound = c.is_sound;
      if (c.already_playing) sm->own_channel()->set_play_on_awake(true);
    };
    fresh_start();
    engine::AudioChannel* own = channel("SoundManager");
    EXPECT_EQ(own->mute(), !c.is_sound);
    // Expected with the switch off as well: the sound then runs muted.
    EXPECT_TRUE(own->is_playing());
    EXPECT_EQ(own->clip_ref().id(), "sfx/own_start");
    EXPECT_EQ(starts("SoundManager"), 1);  // not restarted when it already played
  }
}

// The channel is removed while scene 0 is still being built, so start-up meets an object without
// one. Muting the children and starting the background loop must work all the same.
TEST_F(SoundManagerLife, WithoutAnOwnChannelStartDoesNothing) {
  startup_extra = [](engine::World& w) {
    engine::Object* o = w.find_by_path("SoundManager");
    // Destroys the component alone; the object, its manager and the child channels stay.
    w.destroy(o->get_component<engine::AudioChannel>());
  };
  SoundManager& sm = start();
  EXPECT_EQ(sm.own_channel(), nullptr);
  sm.mute_sound();  // the children are still muted
  EXPECT_TRUE(channel("SoundManager/LatterName")->mute());
  EXPECT_TRUE(channel(kBubble)->is_playing());
}

// Scene 1 adds a copy under another name and scene 0 builds a second full pair, so both kinds of
// duplicate come up.
TEST_F(SoundManagerLife, OneManagerSurvivesEverySceneAndACopyDestroysItself) {
  menu_extra = [](engine::World& w) {
    SoundManager* copy = testing::build_sound_manager(w, "SoundManagerCopy");
    // Differs from the first manager's click clip, so the last check can tell whose clip was
    // played.
    copy->button_click_sound = clip("sfx/swipe");
  };
  SoundManager& first = start();
  // Scene 1 comes twice and scene 0 once, which makes three duplicates in all.
  for (int scene : {1, 2, 3, 4, 1, 0}) {
    SCOPED_TRACE(scene);
    load_and_step(scene);
    EXPECT_EQ(SoundManager::instance.get(), &first);
    EXPECT_EQ(engine.world().find_by_path("SoundManagerCopy"), nullptr);
    EXPECT_NE(channel("SoundManager/LatterName"), nullptr);
  }
  // The duplicate from scene 0 has the same name as the first manager, so a path lookup may not
  // reveal it; counting the live components does.
  int managers = 0;
  for (engine::Component* c : engine.world().all_components())
    if (dynamic_cast<SoundManager*>(c) && !c->destroyed()) ++managers;
  EXPECT_EQ(managers, 1);

  SoundManager::instance.get()->play_button_click_sound();
  EXPECT_EQ(channel("SoundManager")->clip_ref().id(), "sfx/click");
}

// Builds both managers from text instead of with the code builders and checks that the content's
// own field names, odd spellings included, reach the right members. No frame is stepped, so the
// state seen comes from loading and from the calls below.
TEST_F(SoundManagerLife, ContentFillsEveryFieldByName) {
  // Must come before load_text(), which finds components by registered type name; the type
  // GameManager in the text yields a GameState.
  register_game_types();
  // The channel fields name children that the text describes further down, so references have to
  // work across the whole text.
  const char* scene = R"({"objects": [
    {"name": "GameManager", "components": [
      {"type": "GameManager", "fields": {"SfxSoundLevel": 0.5, "MusicSoundLevel": 0.2, "LatterClickIndux": 3,
        "CrossCount": 1, "isFirstPuzzleCross": false, "isSecondPuzzleCross": true, "isThirdPuzzleCross": false,
        "isFouthPuzzleCross": false, "is_old_position": [1, 2, 3]}}]},
    {"name": "Sounds", "components": [
      {"type": "AudioChannel"},
      {"type": "SoundManager", "fields": {
        "inGameLoopAudioSource": "Sounds/Extra", "isSound": false,
        "LatterNameSource": "Sounds/Voice", "CelebrationAudioSource": "Sounds/Party", "ObjectName": "Sounds/Name",
        "BubbleBackgroundLoopable": "Sounds/Bubble", "seaBackgroundLoopable": "Sounds/Sea",
        "buttonClickSound": "sfx/click", "CrapInSound": "sfx/crab_in", "CrapoutSound": "sfx/crab_out",
        "PickItemSound": "sfx/pick", "ItemWrongPlaceSound": "sfx/wrong", "GreatYouDidItSound": "voice/great",
        "MatchTheLatterWithShape": "voice/match", "BuildTheAnimalSound": "voice/build",
        "PlaySelectionSound": "sfx/select", "swipeBtnSound": "sfx/swipe"}}],
     "children": [
      {"name": "Extra", "components": [{"type": "AudioChannel"}]},
      {"name": "Voice", "components": [{"type": "AudioChannel"}]},
      {"name": "Party", "components": [{"type": "AudioChannel"}]},
      {"name": "Name", "components": [{"type": "AudioChannel"}]},
      {"name": "Bubble", "components": [{"type": "AudioChannel", "fields": {"clip": "loop/bubble"}}]},
      {"name": "Sea", "components": [{"type": "AudioChannel", "fields": {"clip": "loop/sea"}}]}]}
  ]})";
  engine::ContentLoader loader(engine.world());
  engine::ContentLoad load = loader.load_text(scene, "sound_test.json");
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(load.errors.empty()) << load.errors.front().field << ": " << load.errors.front().message;

  GameState* gm = GameState::instance.get();
  SoundManager* sm = SoundManager::instance.get();
  // ASSERT ends the test on null, since the checks that follow dereference both pointers.
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(sm, nullptr);
  EXPECT_FLOAT_EQ(gm->effects_sound_level, 0.5f);
  EXPECT_FLOAT_EQ(gm->music_sound_level, 0.2f);
  EXPECT_EQ(gm->selected_letter, 3);
  EXPECT_EQ(gm->cross_count, 1);
  EXPECT_TRUE(gm->is_second_puzzle_cross);
  EXPECT_EQ(gm->is_old_position, (engine::Vec3{1, 2, 3}));
  EXPECT_FALSE(sm->is_sound);
  // Pairs each reference with the path it was given in the text, so that two swapped fields would
  // show up.
  const std::pair<engine::Ref<engine::AudioChannel>, const char*> channels[] = {
      {sm->in_game_loop_audio_source, "Sounds/Extra"},   {sm->letter_name_source, "Sounds/Voice"},
      {sm->celebration_audio_source, "Sounds/Party"},    {sm->object_name, "Sounds/Name"},
      {sm->bubble_background_loopable, "Sounds/Bubble"}, {sm->sea_background_loopable, "Sounds/Sea"}};
  for (const auto& [ref, path] : channels) {
    ASSERT_NE(ref.get(), nullptr) << path;
    EXPECT_EQ(ref.get()->object().path(), path);
  }
  EXPECT_EQ(sm->swipe_button_sound.id(), "sfx/swipe");
  EXPECT_EQ(sm->play_selection_sound.id(), "sfx/select");

  // Operations are reachable by name, as buttons call them.
  EXPECT_TRUE(sm->call("PlayButtonClickSound"));
  EXPECT_EQ(sm->own_channel()->clip_ref().id(), "sfx/click");
  // 0.5 is the SfxSoundLevel from the text, so the call read the loaded game state.
  EXPECT_FLOAT_EQ(sm->own_channel()->volume(), 0.5f);
  // Registered under this spelling. It mutes the loops and leaves the voice channel as it was.
  EXPECT_TRUE(sm->call("BackgroundSoundOf"));
  EXPECT_TRUE(sm->letter_name_source.get() && !sm->letter_name_source.get()->mute());
  EXPECT_TRUE(sm->bubble_background_loopable.get()->mute());
  // Checks that call() accepts each name; the sounds these operations make are covered by the
  // SoundOperations tests.
  for (const char* op : {"PlayBackGroundSound", "PlayswipeBtnSound", "PlaySelectionbtnSound", "PlayGreatYouDidSound",
                         "PlayMatchTheLatterWithShapeSound", "PlayCrapInSound", "PlayCrapOutSound", "PlayPickItemSound",
                         "PlayItemWrongPlaceSound", "PlayBuildTheAnimalSound", "StopSound", "StopInGameLoop",
                         "BackgroundSoundOn", "MuteSound", "UnMuteSound", "BackGroundSoundSwitch"})
    EXPECT_TRUE(sm->call(op)) << op;
}

}  // namespace
}  // namespace game
