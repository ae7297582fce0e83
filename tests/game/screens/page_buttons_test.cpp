// The button-driven strip: one stop per press, a linear 0.35 s move, and
// the two buttons switched by the stop the strip reaches.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_clip.h"
#include "engine/scene/scene_list.h"
#include "engine/sequence/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/screens/page_buttons.h"
#include "game/state/game_state.h"

namespace game {
namespace {

using engine::Vec2;

// Adds the rect first, then position and size. The object goes back to the caller, who hangs the
// components on it.
engine::Object* rect(engine::World& w, const char* name, engine::Object* parent, Vec2 pos, Vec2 size) {
  engine::Object* o = w.create_object(name, parent);
  o->add_rect();
  o->set_anchored_position(pos);
  o->set_size_delta(size);
  return o;
}

// Each build() loads a scene made in code and runs one frame. Tests then press a button through
// the harness, or call the mover directly to get past a switched-off button.
class StripStops : public ::testing::Test {
 protected:
  StripStops() : h(engine) {
    // Stored before a scene is built, because SoundManager refers to the clip by its id alone. At
    // 0.1 s it is short, so clicked() has to be read soon after a press.
    auto clip = std::make_unique<engine::AudioClip>("click.wav", 0.1);
    clip->set_id("sfx/click");
    engine::AssetStore::instance().add(std::move(clip));
  }

  // A strip at (0, 37) with stops 0, -800, -1600, its buttons bound to the mover.
  void build(std::vector<float> stops, int start, Vec2 strip_at = {0, 37}) {
    // Captures by value: the scene function keeps its own copies of stops, start and strip_at.
    int index = engine.scenes().add_code_scene("Strip", [=](engine::World& w) {
      w.create_object("GameManager")->add_component<GameState>();
      engine::Object* sound = w.create_object("SoundManager");
      sound->add_component<engine::AudioChannel>();
      sound->add_component<SoundManager>()->button_click_sound = engine::AssetRef<engine::AudioClip>("sfx/click");
      engine::Object* cam = w.create_object("Camera");
      cam->set_tag("MainCamera");
      cam->add_component<engine::Camera>();
      engine::Object* canvas = w.create_object("Canvas");
      canvas->add_rect();
      canvas->add_component<engine::Canvas>();
      engine::Object* strip_object = rect(w, "Strip", canvas, strip_at, {3000, 300});
      auto* page_buttons = canvas->add_component<PageButtons>();
      page_buttons->value_to_move = stops;
      // An index into value_to_move, passed on unchecked so that tests can start outside the
      // stops.
      page_buttons->move_count = start;
      page_buttons->content = strip_object;
      for (const char* name : {"Left", "Right"}) {
        engine::Object* b = rect(w, name, canvas, {name[0] == 'L' ? -800.0f : 800.0f, -450}, {100, 100});
        b->add_component<engine::Image>();
        auto* button = b->add_component<engine::Button>();
        // The handler holds a Ref, not a bare pointer, and does nothing when the Ref gives null.
        engine::Ref<PageButtons> m(page_buttons);
        bool left = name[0] == 'L';
        button->add_click_handler([m, left] {
          if (PageButtons* s = m.get()) left ? s->movement_click_left() : s->movement_click_right();
        });
        (left ? page_buttons->left_button : page_buttons->right_button) = button;
      }
    });
    // The frame after the load comes before the lookups. Table tests call build() once per case,
    // so mover and strip must be fetched anew each time.
    engine.scenes().load(index);
    h.frames(1);
    mover = h.find("Canvas")->get_component<PageButtons>();
    strip = h.find("Canvas/Strip");
  }

  engine::Button* left() { return mover->left_button.get(); }
  engine::Button* right() { return mover->right_button.get(); }
  // Call this before a press whose sound matters, otherwise a click still playing from earlier
  // would satisfy clicked().
  void quiet() { SoundManager::instance.get()->own_channel()->stop(); }
  bool clicked() {
    engine::AudioChannel* own = SoundManager::instance.get()->own_channel();
    return own->is_playing() && own->clip_ref().id() == "sfx/click";
  }
  // Whole move plus a frame for the completion.
  void finish_move() { h.seconds(PageButtons::kMoveSeconds + 0.05f); }

  // Members are constructed in declaration order and h takes engine, so engine must stay above h.
  engine::Engine engine;
  engine::Harness h;
  // Not owned: both point into the scene loaded last and are replaced by the next build().
  PageButtons* mover = nullptr;
  engine::Object* strip = nullptr;
};

TEST_F(StripStops, RightTwiceReachesTheLastStopAndOnlyLeftStaysOn) {
  build({0, -800, -1600}, 0);
  quiet();
  ASSERT_TRUE(h.tap("Canvas/Right"));
  // The counter moves at the press; the pressed button waits out the move.
  EXPECT_EQ(mover->move_count, 1);
  EXPECT_FALSE(right()->interactable);
  EXPECT_TRUE(clicked());
  // The tap still reports success on a switched-off button, so the ignored press shows in
  // move_count staying at 1.
  ASSERT_TRUE(h.tap("Canvas/Right"));  // ignored while moving
  EXPECT_EQ(mover->move_count, 1);
  finish_move();
  EXPECT_EQ(strip->anchored_position(), (Vec2{-800, 0}));  // y always ends at 0
  EXPECT_TRUE(right()->interactable);
  EXPECT_TRUE(left()->interactable);

  ASSERT_TRUE(h.tap("Canvas/Right"));
  finish_move();
  EXPECT_EQ(strip->anchored_position(), (Vec2{-1600, 0}));
  EXPECT_FALSE(right()->interactable);
  EXPECT_TRUE(left()->interactable);

  // Presses past the ends do nothing at all.
  quiet();
  // Called directly because Right is off here and a tap would not reach the handler. This proves
  // that the mover itself stops at index 2.
  mover->movement_click_right();
  EXPECT_EQ(mover->move_count, 2);
  EXPECT_FALSE(clicked());
  EXPECT_EQ(engine.world().tweens().size(), 0u);
}

TEST_F(StripStops, LeftBackToTheFirstStopSwitchesLeftOff) {
  build({0, -800, -1600}, 2, {-1600, 0});
  ASSERT_TRUE(h.tap("Canvas/Left"));
  EXPECT_EQ(mover->move_count, 1);
  // The pressed side is off during the move even though stop 1 is a middle stop; it comes back on
  // when the strip arrives.
  EXPECT_FALSE(left()->interactable);
  finish_move();
  EXPECT_EQ(strip->anchored_position(), (Vec2{-800, 0}));
  EXPECT_TRUE(left()->interactable);
  EXPECT_TRUE(right()->interactable);
  ASSERT_TRUE(h.tap("Canvas/Left"));
  finish_move();
  EXPECT_EQ(strip->anchored_position(), (Vec2{0, 0}));
  EXPECT_FALSE(left()->interactable);
  EXPECT_TRUE(right()->interactable);
  quiet();
  mover->movement_click_left();
  EXPECT_EQ(mover->move_count, 0);
  EXPECT_FALSE(clicked());
}

TEST_F(StripStops, TheMoveIsLinearOverItsWholeLength) {
  build({0, -800, -1600}, 0, {0, 0});
  mover->movement_click_right();
  // Equal steps each frame (an eased move would slow down towards the end).
  const float per_frame = 800 * engine.frame_seconds() / PageButtons::kMoveSeconds;
  std::vector<float> steps;
  float last = strip->anchored_position().x;
  for (int i = 0; i < 40; ++i) {
    h.frames(1);
    float x = strip->anchored_position().x;
    // Frames without movement are left out, so those after the arrival do not count as steps of 0.
    if (x != last) steps.push_back(last - x);
    last = x;
  }
  // Guards against a pass with hardly any steps to compare, as a jump straight to the stop would
  // give.
  ASSERT_GE(steps.size(), 20u);
  // The last step is left out because the move may end partway through a frame. It is checked
  // below only for not being longer than the others.
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_NEAR(steps[i], per_frame, 1e-2f) << "frame " << i;
  EXPECT_LE(steps.back(), per_frame + 1e-2f);
  EXPECT_EQ(last, -800);
}

TEST_F(StripStops, ButtonsAfterEachMoveFollowTheStopReached) {
  struct Case {
    std::vector<float> stops;
    int start;
    bool go_right;
    int reached;
    bool right_on, left_on;
  };
  // With two stops every move ends at one end or the other, so exactly one button stays on.
  const std::vector<Case> cases{
      {{0, -800, -1600}, 0, true, 1, true, true},   {{0, -800, -1600}, 1, true, 2, false, true},
      {{0, -800, -1600}, 1, false, 0, true, false}, {{0, -800, -1600}, 2, false, 1, true, true},
      {{0, -500}, 0, true, 1, false, true},         {{0, -500}, 1, false, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stops.size()) + " stops from " + std::to_string(c.start) +
                 (c.go_right ? " right" : " left"));
    // The strip starts at x = 0 whatever the counter says. Going from stop 1 to 2 must still end
    // at -1600, so stops are absolute positions and not distances to add.
    build(c.stops, c.start);
    c.go_right ? mover->movement_click_right() : mover->movement_click_left();
    finish_move();
    EXPECT_EQ(mover->move_count, c.reached);
    EXPECT_EQ(strip->anchored_position().x, c.stops[static_cast<std::size_t>(c.reached)]);
    EXPECT_EQ(right()->interactable, c.right_on);
    EXPECT_EQ(left()->interactable, c.left_on);
  }
}

TEST_F(StripStops, AMissingStripOrStopLeavesEverythingAsItWas) {
  struct Case {
    const char* name;
    std::vector<float> stops;
    int start;
    bool drop_strip;
    bool go_right;
  };
  // One step from -3 gives -2 and one step from 5 gives 4, both still outside the indices 0 and 1.
  // Such a press must not pull the counter back into range.
  const std::vector<Case> cases{
      {"no strip, right", {0, -800}, 0, true, true},
      {"no strip, left", {0, -800}, 1, true, false},
      {"counter below the stops", {0, -800}, -3, false, true},
      {"counter above the stops", {0, -800}, 5, false, false},
      {"no stops", {}, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.stops, c.start);
    // Destroyed after the build, so the mover was set up with a strip and loses it before the
    // press.
    if (c.drop_strip) engine.world().destroy(strip);
    quiet();
    c.go_right ? mover->movement_click_right() : mover->movement_click_left();
    // Frames run before the checks so that a change made later than the press itself would show
    // too.
    h.frames(30);
    EXPECT_EQ(mover->move_count, c.start);
    EXPECT_TRUE(right()->interactable);
    EXPECT_TRUE(left()->interactable);
    EXPECT_FALSE(clicked());
  }
}

}  // namespace
}  // namespace game
