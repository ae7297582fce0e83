// Headless play through the engine aggregator: two scenes built by code,
// driven by the harness the way the game's own play tests drive real scenes.
#include <gtest/gtest.h>

#include "engine/harness/harness.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_clip.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// Follows the pointer while held, keeping the offset from the press.
struct Follower : Component {
  // Set on press and added back on each drag, so the object doesn't jump to centre itself on the
  // pointer. With the object at x 10 and a press at x 4 the offset is 6, and a drag to x 9 puts
  // the object at x 15.
  Vec3 offset{};
  int drags = 0;
  bool released = false;
  void on_pointer_down(const PointerEvent& e) override { offset = object().position() - point(e); }
  void on_pointer_drag(const PointerEvent& e) override {
    ++drags;
    object().set_position(point(e) + offset);
  }
  void on_pointer_up(const PointerEvent&) override { released = true; }
  Vec3 point(const PointerEvent& e) {
    Camera* cam = main_camera(world());
    // Without a main camera every point is the origin, so a drag would leave the object where it
    // was pressed.
    return cam ? cam->screen_to_world(e.screen_position) : Vec3{};
  }
};

struct BackListener : Component {
  int backs = 0;
  void update() override {
    if (Engine::current()->input().key_down(kKeyBack)) ++backs;
  }
};

Object* rect(World& w, const char* name, Object* parent, Vec2 pos, Vec2 size) {
  Object* o = w.create_object(name, parent);
  o->add_rect();
  o->set_anchored_position(pos);
  o->set_size_delta(size);
  return o;
}

// Both scenes need this first: the rest of their setup finds its parent by the path "Canvas", and
// Follower turns screen points into world points through the main camera.
void build_common(World& w) {
  Object* cam = w.create_object("Camera");
  cam->set_tag("MainCamera");
  cam->add_component<Camera>();
  Object* canvas = w.create_object("Canvas");
  canvas->add_rect();
  canvas->add_component<Canvas>();
}

class HarnessPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clip = std::make_unique<AudioClip>("beep.wav", 0.5);
    clip->set_id("beep");
    AssetStore::instance().add(std::move(clip));
    // Registration order gives the scene index: "Menu" is 0 and "Board" is 1. The button's
    // load_async(1) and the tests' load calls depend on it.
    engine.scenes().add_code_scene("Menu", [](World& w) {
      build_common(w);
      Object* go = rect(w, "Go", w.find_by_path("Canvas"), {-400, 0}, {200, 100});
      go->add_component<Image>();
      go->add_component<Button>()->add_click_handler([] {
        Engine& e = *Engine::current();
        e.prefs().set_int("played", 1);
        e.log().info("go pressed");
        e.scenes().load_async(1);
      });
      go->add_component<BackListener>();
      auto* ch = w.create_object("Sound", nullptr)->add_component<AudioChannel>();
      ch->set_clip(AssetRef<AudioClip>("beep"));
    });
    engine.scenes().add_code_scene("Board", [](World& w) {
      build_common(w);
      Object* piece = rect(w, "Piece", w.find_by_path("Canvas"), {0, 0}, {100, 100});
      piece->add_component<BoxCollider>();
      piece->add_component<Follower>();
    });
  }
  Engine engine;
  // Must stay declared after the engine it is built from, since members are initialised in
  // declaration order and destroyed in reverse.
  Harness h{engine};
};

TEST_F(HarnessPlay, TapLoadsTheNextSceneWhileKeptObjectsStay) {
  engine.scenes().load(0);
  Object* keeper = engine.world().create_object("GameState");
  keeper->keep_across_loads();
  // A reference that can be asked after the scene change whether the object still exists, which a
  // raw pointer couldn't tell.
  ObjectRef kept = keeper;
  h.frames(1);
  // Throws away the lines logged so far, so the later check sees just what the tap caused.
  h.new_log_lines();
  ASSERT_TRUE(h.tap("Canvas/Go"));
  EXPECT_EQ(h.pref("played"), 1);
  EXPECT_EQ(h.pref("never-written"), 0);
  EXPECT_EQ(h.new_log_lines(), std::vector<std::string>{"go pressed"});
  // The handler starts an asynchronous load, so the frame it finishes on isn't fixed. The cap of
  // 120 frames turns a load that never ends into a failed check instead of a hang.
  for (int i = 0; i < 120 && engine.scenes().active_index() != 1; ++i) h.frames(1);
  EXPECT_EQ(engine.scenes().active_name(), "Board");
  EXPECT_EQ(h.find("Canvas/Go"), nullptr);
  EXPECT_NE(h.find("Canvas/Piece"), nullptr);
  EXPECT_NE(kept.get(), nullptr);
  // The path belonged to the old scene, so a tap on it reports failure.
  EXPECT_FALSE(h.tap("Canvas/Go"));
}

TEST_F(HarnessPlay, DragMovesAColliderObjectWithThePointer) {
  engine.scenes().load(1);
  h.frames(1);
  Object* piece = h.find("Canvas/Piece");
  ASSERT_NE(piece, nullptr);
  auto* f = piece->get_component<Follower>();
  ASSERT_TRUE(h.drag("Canvas/Piece", {300, -200}, 6));
  // One drag callback for each of the 6 steps asked for.
  EXPECT_EQ(f->drags, 6);
  EXPECT_TRUE(f->released);
  EXPECT_NEAR(piece->anchored_position().x, 300, 0.5);
  EXPECT_NEAR(piece->anchored_position().y, -200, 0.5);
}

TEST_F(HarnessPlay, KeysAndAudioChannelsAreVisible) {
  engine.scenes().load(0);
  h.frames(1);
  auto* listener = h.find("Canvas/Go")->get_component<BackListener>();
  h.key(kKeyBack);
  // Exactly 1: the key counts as down for a single frame, though the listener polls on every
  // update.
  EXPECT_EQ(listener->backs, 1);
  auto* ch = h.find("Sound")->get_component<AudioChannel>();
  ch->play();
  auto state = h.channel("Sound");
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->clip, "beep");
  EXPECT_TRUE(state->playing);
  // Just longer than the clip's 0.5 seconds, so playback has ended by itself.
  h.seconds(0.6f);
  EXPECT_FALSE(h.channel("Sound")->playing);  // played for its length
}

TEST_F(HarnessPlay, TheSameClicksGiveTheSameWorldOnAScreenOfAnotherShape) {
  // Set before the load so the scene starts out with this screen. The drag is still given and
  // checked in the canvas's own units, 150 and 80.
  engine.input().screen_size = {1080, 2340};  // a tall phone
  engine.scenes().load(1);
  h.frames(1);
  ASSERT_TRUE(h.drag("Canvas/Piece", {150, 80}, 3));
  EXPECT_NEAR(h.find("Canvas/Piece")->anchored_position().x, 150, 0.5);
  EXPECT_NEAR(h.find("Canvas/Piece")->anchored_position().y, 80, 0.5);
}

}  // namespace
}  // namespace engine
