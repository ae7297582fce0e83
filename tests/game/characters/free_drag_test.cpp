// The three draggable toys side by side, through the real pointer: the
// bounds step they share and the ways they differ.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/characters/drag_rig.h"

namespace game::characters_testing {
namespace {

using engine::Vec2;
using engine::Vec3;

using FreeDragToys = DragRig;

void expect_near(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

TEST_F(FreeDragToys, ABareTapRunsTheBoundsStepTopBottomRightLeft) {
  // A press and a release with no drag step in between: the springing toys
  // go back to where they were (no visible change), StayPutDrag stays; all three
  // then run the bounds step on that position.
  struct Case {
    const char* what;
    Vec3 local;
    Bounds b;
    Vec3 expected;
  };
  const Case cases[] = {
      {"inside: nothing fires, depth kept", {20, -10, 7}, {}, {20, -10, 7}},
      {"above the top", {20, 80, 7}, {}, {20, 50, 0}},
      {"below the bottom", {20, -90, 7}, {}, {20, -50, 0}},
      {"right of the right", {150, 10, 7}, {}, {100, 10, 0}},
      {"left of the left", {-150, 10, 7}, {}, {-100, 10, 0}},
      {"a corner: both axes", {150, 80, 0}, {}, {100, 50, 0}},
      {"inverted bounds end on the min bound", {0, 0, 3}, {100, -100, 40, -40}, {100, 40, 0}},
      {"all bounds 0", {35, -25, 2}, {0, 0, 0, 0}, {0, 0, 0}},
      {"only x corrected: depth still goes to 0", {120, 0, 9}, {}, {100, 0, 0}},
  };
  int n = 0;
  for (const char* type : {"Drag_Generic", "Drag_Generic2", "Drag3"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(type) + ": " + c.what);
      FreeDrag* t = any_toy(type, "Toy" + std::to_string(n++), c.local, c.b);
      ASSERT_NE(t, nullptr);
      Heard heard;
      listen(*t, heard);
      h.press(h.centre_of(t->object()));
      h.release();
      EXPECT_EQ(heard.down, 1);
      EXPECT_EQ(heard.move, 0);
      EXPECT_EQ(heard.up, 1);
      expect_near(t->object().local_position(), c.expected, "after release");
      engine.world().destroy(&t->object());
    }
  }
}

TEST_F(FreeDragToys, TheVariantsDifferInBoundsWhileDraggingSpringBackAndWhatThePressStores) {
  // Each toy starts at local (10, 20) inside x -100..100, y -50..50 and is
  // dragged by its centre to local (250, 200), far up and to the right.
  const Vec3 start{10, 20, 0};
  const Vec3 start_world{kShelf.x + 10, kShelf.y + 20, 0};
  const Vec3 sentinel{-999, -999, -999};
  struct Case {
    const char* type;
    const char* name;
    nlohmann::json extra;
    Vec3 during;                // local position after the last drag step
    Vec3 after;                 // local position after the release
    Vec3 stored;                // the game state's press position
    bool stored_before_notice;  // already stored when the down notification is heard
    bool top_over_after;
  };
  const Case cases[] = {
      {"Drag_Generic", "Shell", {}, {100, 50, 0}, start, start, true, false},
      {"Drag_Generic2", "Bucket", {}, {100, 50, 0}, start, start, true, false},
      {"Drag_Generic2", "Spade", nlohmann::json{{"isTopOver", true}}, {100, 200, 0}, start, start, true, true},
      {"Drag_Generic2", "toolSandnew", nlohmann::json{{"isTopOver", false}}, {100, 200, 0}, start, start, true, true},
      {"Drag3", "Starfish", {}, {250, 200, 0}, {100, 50, 0}, start_world, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.name);
    FreeDrag* t = any_toy(c.type, c.name, start, Bounds{}, c.extra);
    ASSERT_NE(t, nullptr);
    gm()->is_old_position = sentinel;
    Vec3 heard_at_down{};
    Vec3 seen_on_last_move{};
    t->action_down_event.subscribe([&] { heard_at_down = gm()->is_old_position; });
    t->action_move_event.subscribe([&] { seen_on_last_move = t->object().local_position(); });
    Heard heard;
    listen(*t, heard);

    h.press(h.centre_of(t->object()));
    for (int i = 1; i <= 5; ++i) h.move(on_shelf(lerp(start.xy(), Vec2{250, 200}, static_cast<float>(i) / 5.0f)));
    expect_near(t->object().local_position(), c.during, "while held");
    // The move notification comes before the bounds step.
    expect_near(seen_on_last_move, {250, 200, 0}, "seen by the move listener");
    h.release();
    expect_near(t->object().local_position(), c.after, "after release");
    expect_near(gm()->is_old_position, c.stored, "stored at press");
    expect_near(heard_at_down, c.stored_before_notice ? c.stored : sentinel, "stored when the press is heard");
    EXPECT_EQ(heard.down, 1);
    EXPECT_EQ(heard.move, 5);
    EXPECT_EQ(heard.up, 1);
    if (auto* g2 = dynamic_cast<TopFreeDrag*>(t)) {
      EXPECT_EQ(g2->is_top_over, c.top_over_after);
    }
    engine.world().destroy(&t->object());
  }
}

TEST_F(FreeDragToys, TheGrabOffsetIsKeptAndTheDepthSurvivesAFreeDrag) {
  // Pressed 30 to the right of its centre and moved 80 to the left: the toy
  // moves 80 without jumping under the finger. StayPutDrag applies no bounds while
  // held, so its depth (7, with the camera at -10) stays.
  StayPutDrag* t = toy<StayPutDrag>("Drag3", "Crab", {0, 0, 7}, Bounds{-1000, 1000, -1000, 1000});
  ASSERT_NE(t, nullptr);
  Vec2 grab = on_shelf({30, 10});
  h.press(grab);
  h.move(grab + Vec2{-40, 0});
  h.move(grab + Vec2{-80, 5});
  expect_near(t->object().local_position(), {-80, 5, 7}, "while held");
  h.release();
  expect_near(t->object().local_position(), {-80, 5, 7}, "dropped inside its bounds");
}

TEST_F(FreeDragToys, AReleaseGoesBackToWhateverTheSharedSlotHoldsThenIntoTheBounds) {
  struct Case {
    const char* what;
    Vec3 start;
    std::function<void(GameState&)> meanwhile;  // during the drag, as another handler's press would
    Vec3 after;
  };
  const Case cases[] = {
      {"a press position outside the bounds is pulled inside", {10, 90, 0}, nullptr, {10, 50, 0}},
      {"another handler overwrote the slot",
       {10, 20, 0},
       [](GameState& g) {
         g.is_old_position = {-300, 30, 4};
       },
       {-100, 30, 0}},
      {"another handler stored a point inside",
       {10, 20, 0},
       [](GameState& g) {
         g.is_old_position = {5, 5, 4};
       },
       {5, 5, 4}},
  };
  int n = 0;
  for (const char* type : {"Drag_Generic", "Drag_Generic2"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(type) + ": " + c.what);
      FreeDrag* t = any_toy(type, "Toy" + std::to_string(n++), c.start, Bounds{});
      ASSERT_NE(t, nullptr);
      h.press(h.centre_of(t->object()));
      h.move(on_shelf({60, 0}));
      if (c.meanwhile) c.meanwhile(*gm());
      h.move(on_shelf({70, 0}));
      h.release();
      expect_near(t->object().local_position(), c.after, "after release");
      engine.world().destroy(&t->object());
    }
  }
}

TEST_F(FreeDragToys, WithoutTheGameStateTheSpringingToysStopWhereTheyNeedIt) {
  // The springing toys need the shared slot at press and at release: without
  // it those steps end there (no offset, no notification, no spring back);
  // StayPutDrag only writes the slot, after everything else.
  SpringBackDrag* spring = toy<SpringBackDrag>("Drag_Generic", "Shell", {10, 20, 0});
  StayPutDrag* free = toy<StayPutDrag>("Drag3", "Starfish", {-60, -20, 0});
  ASSERT_TRUE(spring && free);
  engine.world().destroy(&gm()->object());
  ASSERT_EQ(gm(), nullptr);

  Heard s, f;
  listen(*spring, s);
  listen(*free, f);
  h.press(h.centre_of(spring->object()));
  h.move(on_shelf({40, 30}));
  h.release();
  EXPECT_EQ(s.down, 0);
  EXPECT_EQ(s.move, 1);
  EXPECT_EQ(s.up, 0);
  // Dragged with an offset never taken: its origin sits under the finger at
  // the camera's depth, and no bound fired to reset that depth.
  expect_near(spring->object().local_position(), {40, 30, -10}, "springing toy");

  h.press(h.centre_of(free->object()));
  h.move(on_shelf({-200, -20}));
  h.release();
  EXPECT_EQ(f.down, 1);
  EXPECT_EQ(f.up, 1);
  expect_near(free->object().local_position(), {-100, -20, 0}, "free toy");
}

}  // namespace
}  // namespace game::characters_testing
