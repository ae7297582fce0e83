/*
 * Builds and drives a headless engine in which tests load scenes, step frames and read the state
 * of sound channels. SetUp registers the clips and scenes; start() then loads scene 0, which
 * creates the game state before the sound manager, and runs one frame so that start-up work is
 * done. A test that needs a different beginning sets startup_extra or menu_extra before that scene
 * is loaded. Channels are looked up by object path, and their start counts come from the audio
 * backend.
 */
#pragma once
// A sound manager laid out as the game's content does: the effects channel on
// its own object, then the extra loop, voice, celebration and object-name
// channels, with the two background loops as the last two children. Five
// code scenes stand in for the build order; scene 0 creates the managers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/asset.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_clip.h"
#include "engine/media/headless_audio.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/state/game_state.h"
#include "tests/support/headless_audio.h"

namespace game::testing {

// The two levels differ so that a volume check shows which of them a sound was started with.
inline constexpr float kSfx = 0.6f;
inline constexpr float kMusic = 0.3f;

// Puts a clip of the given length into the shared asset store under the id that references use.
inline void add_clip(const std::string& id, double seconds) {
  auto clip = std::make_unique<engine::AudioClip>(id + ".ogg", seconds);
  clip->set_id(id);
  engine::AssetStore::instance().add(std::move(clip));
}

// Makes a reference from an id alone, without a look at the store.
inline engine::AssetRef<engine::AudioClip> clip(const std::string& id) {
  return engine::AssetRef<engine::AudioClip>(id);
}

inline engine::AudioChannel* add_channel(engine::Object* o, const std::string& clip_id = "") {
  auto* ch = o->add_component<engine::AudioChannel>();
  // An empty id leaves the channel without a clip, as for the voice channels, which get theirs
  // from each operation.
  if (!clip_id.empty()) ch->set_clip(clip(clip_id));
  return ch;
}

// The managers as scene 0 builds them.
inline SoundManager* build_sound_manager(engine::World& w, const std::string& name = "SoundManager") {
  engine::Object* root = w.create_object(name);
  add_channel(root, "sfx/own_start");
  auto* sm = root->add_component<SoundManager>();
  // The order of creation matters: the sound switch spares the last two children, so the loops
  // must stay at the end.
  sm->in_game_loop_audio_source = add_channel(w.create_object("InGameLoop", root), "loop/ingame");
  sm->letter_name_source = add_channel(w.create_object("LatterName", root));
  sm->celebration_audio_source = add_channel(w.create_object("Celebration", root));
  sm->object_name = add_channel(w.create_object("ObjectName", root));
  sm->bubble_background_loopable = add_channel(w.create_object("BubbleLoop", root), "loop/bubble");
  sm->sea_background_loopable = add_channel(w.create_object("SeaLoop", root), "loop/sea");
  sm->button_click_sound = clip("sfx/click");
  sm->crab_in_sound = clip("sfx/crab_in");
  sm->crab_out_sound = clip("sfx/crab_out");
  sm->pick_item_sound = clip("sfx/pick");
  sm->item_wrong_place_sound = clip("sfx/wrong");
  sm->great_you_did_it_sound = clip("voice/great");
  sm->match_the_letter_with_shape = clip("voice/match");
  sm->build_the_animal_sound = clip("voice/build");
  sm->play_selection_sound = clip("sfx/select");
  sm->swipe_button_sound = clip("sfx/swipe");
  return sm;
}

// The component is a GameState but its object is called GameManager, the name by which tests find
// and destroy it.
inline GameState* build_game_state(engine::World& w) {
  auto* gm = w.create_object("GameManager")->add_component<GameState>();
  gm->effects_sound_level = kSfx;
  gm->music_sound_level = kMusic;
  return gm;
}

// Everything observable about one channel, including how often its backend
// channel was started.
struct ChannelSnapshot {
  std::string path, clip;
  bool playing, muted, loop;
  float volume;
  int starts;
  // Volumes are compared exactly, which suits before and after checks where nothing should have
  // written to them.
  bool operator==(const ChannelSnapshot& o) const {
    return std::tie(path, clip, playing, muted, loop, volume, starts) ==
           std::tie(o.path, o.clip, o.playing, o.muted, o.loop, o.volume, o.starts);
  }
};

// GoogleTest prints snapshots with this when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const ChannelSnapshot& c) {
  return os << c.path << " {clip " << c.clip << ", playing " << c.playing << ", muted " << c.muted << ", loop "
            << c.loop << ", volume " << c.volume << ", starts " << c.starts << "}";
}

class SoundScenes : public ::testing::Test {
 public:
  void SetUp() override {
    for (const char* id : {"sfx/own_start", "sfx/click", "sfx/crab_in", "sfx/crab_out", "sfx/pick", "sfx/wrong",
                           "voice/great", "voice/match", "voice/build", "sfx/select", "sfx/swipe", "voice/alif",
                           "voice/camel", "voice/yay", "voice/other"})
      add_clip(id, 2.0);
    // Loops last 30 seconds and the other clips 2; waits such as 2.5 seconds in the tests are set
    // against these lengths.
    for (const char* id : {"loop/bubble", "loop/sea", "loop/ingame", "loop/other"}) add_clip(id, 30.0);

    // The function runs when the scene is loaded, not here, so a hook set in the test body still
    // takes effect. The order of these calls gives the scene indices, from Startup as 0 to
    // Puzzles34 as 4.
    engine.scenes().add_code_scene("Startup", [this](engine::World& w) {
      build_game_state(w);
      build_sound_manager(w);
      if (startup_extra) startup_extra(w);
    });
    engine.scenes().add_code_scene("Menu", [this](engine::World& w) {
      if (menu_extra) menu_extra(w);
    });
    engine.scenes().add_code_scene("Selection", [](engine::World&) {});
    engine.scenes().add_code_scene("Puzzles12", [](engine::World&) {});
    engine.scenes().add_code_scene("Puzzles34", [](engine::World&) {});
  }

  // Loads scene 0 and runs its first frame.
  SoundManager& start() {
    engine.scenes().load(0);
    engine.step();
    SoundManager* sm = SoundManager::instance.get();
    EXPECT_NE(sm, nullptr);
    return *sm;
  }

  // Drops every object, kept ones included, and starts over from scene 0:
  // a fresh pair of managers for each case of a table.
  SoundManager& fresh_start() {
    // Objects kept across scene loads have to be destroyed by hand; otherwise the old manager
    // would stay the live instance and the new one would give way to it.
    for (engine::Object* root : engine.world().roots()) engine.world().destroy(root);
    engine.step();
    return start();
  }

  void load_and_step(int index) {
    engine.scenes().load(index);
    engine.step();
  }

  engine::AudioChannel* channel(const std::string& path) {
    engine::Object* o = engine.world().find_by_path(path);
    // Null when the object is missing, and also when it has no channel.
    return o ? o->get_component<engine::AudioChannel>() : nullptr;
  }

  // Gives -1 without a channel, 0 when the backend has none for it, and otherwise the backend's
  // count, which shows a restart that is_playing() cannot.
  int starts(const std::string& path) {
    engine::AudioChannel* ch = channel(path);
    if (!ch) return -1;
    const engine::HeadlessAudio::Channel* b = backend->channel(ch->backend_channel());
    return b ? b->starts : 0;
  }

  ChannelSnapshot snapshot(const std::string& path) {
    engine::AudioChannel* ch = channel(path);
    // A missing channel gets a fixed placeholder, so two snapshots of it compare equal.
    if (!ch) return {path, "<none>", false, false, false, 0, -1};
    return {path, ch->clip_ref().id(), ch->is_playing(), ch->mute(), ch->loop(), ch->volume(), starts(path)};
  }

  std::vector<ChannelSnapshot> snapshot_all() {
    std::vector<ChannelSnapshot> out;
    for (const std::string& p : all_paths()) out.push_back(snapshot(p));
    return out;
  }

  static std::vector<std::string> all_paths() {
    return {"SoundManager",
            "SoundManager/InGameLoop",
            "SoundManager/LatterName",
            "SoundManager/Celebration",
            "SoundManager/ObjectName",
            "SoundManager/BubbleLoop",
            "SoundManager/SeaLoop"};
  }

  // Runs after the managers are built, each time scene 0 loads; menu_extra does the same for scene
  // 1.
  std::function<void(engine::World&)> startup_extra;
  std::function<void(engine::World&)> menu_extra;
  // Declared before engine, whose initializer receives its address. Members are initialized in
  // this order, so placed later, its nullptr default would overwrite a pointer stored there.
  engine::HeadlessAudio* backend = nullptr;
  engine::Engine engine{test_support::headless_audio_options(&backend)};
  engine::Harness h{engine};
};

}  // namespace game::testing
