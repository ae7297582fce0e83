// Which object a press reaches, and the press / drag / release stream it hears.
#include <gtest/gtest.h>

#include "engine/ui/box_collider.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::Journal;
using testing::PointerLog;
using testing::UiFixture;

class PointerPress : public UiFixture {
 protected:
  // A box with a collider and a log, centred at `pos`.
  PointerLog* target(const char* name, Vec2 pos, Vec2 size = {200, 200}, Object* parent = nullptr) {
    Object* o = rect(name, pos, size, parent);
    o->add_component<BoxCollider>();
    return o->add_component<PointerLog>();
  }
};

using PointerDrag = PointerPress;

TEST_F(PointerPress, GoesToTheTopmostOfOverlappingColliders) {
  PointerLog* back = target("Back", {0, 0});
  PointerLog* inner = target("Inner", {20, 0}, {200, 200}, &back->object());
  PointerLog* front = target("Front", {40, 0});
  tap({30, 0});
  EXPECT_EQ(front->downs, 1);
  EXPECT_EQ(front->ups, 1);
  EXPECT_EQ(back->total() + inner->total(), 0);

  // Drawn first now, the front box is beneath the back box and its child.
  front->object().set_sibling_index(0);
  tap({30, 0});
  EXPECT_EQ(inner->downs, 1);
  EXPECT_EQ(front->downs, 1);
  EXPECT_EQ(back->downs, 0);

  // Outside every box nothing hears the press.
  tap({600, 400});
  EXPECT_EQ(back->total() + inner->total() + front->total(), 4);
}

TEST_F(PointerPress, DisabledColliderOrHiddenObjectLetsThePressThrough) {
  struct Case {
    const char* what;
    std::function<void(Object& front, Object& holder)> hide;
  };
  const Case cases[] = {
      {"collider disabled", [](Object& f, Object&) { f.get_component<BoxCollider>()->set_enabled(false); }},
      // A placed piece still shows its picture; with its collider off it is out of play.
      {"collider disabled on a shown picture",
       [](Object& f, Object&) {
         f.add_component<Image>();
         f.get_component<BoxCollider>()->set_enabled(false);
       }},
      {"object hidden", [](Object& f, Object&) { f.set_active(false); }},
      {"parent hidden", [](Object&, Object& h) { h.set_active(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointerLog* back = target("Back", {0, 0});
    Object* holder = rect("Holder", {0, 0}, {10, 10});
    PointerLog* front = target("Front", {0, 0}, {200, 200}, holder);
    c.hide(front->object(), *holder);
    tap({0, 0});
    EXPECT_EQ(front->total(), 0);
    EXPECT_EQ(back->downs, 1);
    w.destroy(&back->object());
    w.destroy(holder);
    frame();
  }
}

TEST_F(PointerPress, HitsRotatedScaledAndOffsetBoxesWhereTheyAre) {
  set_screen({960, 540});  // every test point goes through the camera at half scale
  struct Case {
    const char* what;
    std::function<void(Object&)> shape;
    Vec2 inside, outside;
  };
  const Case cases[] = {
      // A 100x100 box turned 45 degrees is a diamond reaching 70.7 along the axes.
      {"rotated",
       [](Object& o) {
         o.set_local_euler({0, 0, 45});
       },
       {62, 0},
       {45, 45}},
      {"scaled",
       [](Object& o) {
         o.set_local_scale({2, 0.5f, 1});
       },
       {95, 0},
       {0, 30}},
      {"mirrored",
       [](Object& o) {
         o.set_local_scale({-1, 1, 1});
       },
       {40, 40},
       {60, 0}},
      {"own box",
       [](Object& o) {
         auto* b = o.get_component<BoxCollider>();
         b->fit_rect = false;
         b->size = {40, 40};
         b->offset = {100, 0};
       },
       {115, 15},
       {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointerLog* log = target("Box", {0, 0}, {100, 100});
    c.shape(log->object());
    tap(c.outside);
    EXPECT_EQ(log->downs, 0);
    tap(c.inside);
    EXPECT_EQ(log->downs, 1);
    w.destroy(&log->object());
    frame();
  }
}

TEST_F(PointerDrag, OneStepPerFrameWhileHeldThenReleaseAndSilence) {
  PointerLog* log = target("Piece", {0, 0});
  press({0, 0});
  EXPECT_EQ(log->downs, 1);
  EXPECT_EQ(log->drags, 0);
  Vec2 press_screen = input.pointer_position;
  for (int i = 1; i <= 5; ++i) {
    move_to({10.0f * static_cast<float>(i), 0});
    EXPECT_EQ(log->drags, i);
  }
  frames(3);  // held still: still one step per frame
  EXPECT_EQ(log->drags, 8);
  const PointerEvent& step = log->events[3];  // the third drag
  EXPECT_EQ(step.press_screen_position, press_screen);
  EXPECT_NEAR(step.screen_position.x - press_screen.x, 30, 1e-3f);
  EXPECT_NEAR(step.delta.x, 10, 1e-3f);

  move_to({500, 300});  // the piece is dragged away from under the pointer: still its drag
  EXPECT_EQ(log->drags, 9);
  release();
  EXPECT_EQ(log->ups, 1);
  EXPECT_EQ(log->drags, 9);
  frames(5);
  move_to({0, 0});
  EXPECT_EQ(log->total(), 11);
}

TEST_F(PointerDrag, ATapWithinOneFrameIsAPressAndARelease) {
  PointerLog* log = target("Piece", {0, 0});
  input.set_pointer(screen_at({0, 0}));
  input.press_pointer();
  input.release_pointer();
  frame();
  EXPECT_EQ(log->downs, 1);
  EXPECT_EQ(log->drags, 0);
  EXPECT_EQ(log->ups, 1);
  frames(2);
  EXPECT_EQ(log->total(), 2);
}

TEST_F(PointerDrag, DestroyingThePressedObjectInItsOwnHandlersIsSafe) {
  struct Case {
    const char* what;
    bool in_down;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"in on_pointer_down", true, {"first:down"}},
      {"in the second drag step", false, {"first:down", "second:down", "first:drag", "second:drag", "first:drag"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal j;  // the logs die with their object; the journal tells what they heard
    PointerLog* first = target("Piece", {0, 0});
    PointerLog* second = first->object().add_component<PointerLog>();
    first->journal = second->journal = &j;
    first->label = "first";
    second->label = "second";
    auto destroy_own = [this](PointerLog& l) { w.destroy(&l.object()); };
    if (c.in_down)
      first->on_down = destroy_own;
    else
      first->on_drag = [destroy_own](PointerLog& l) {
        if (l.drags == 2) destroy_own(l);
      };
    press({0, 0});
    for (int i = 1; i <= 4; ++i) move_to({5.0f * static_cast<float>(i), 0});
    release();
    frames(2);
    EXPECT_EQ(j.lines, c.heard);
    EXPECT_EQ(pointer.pressed_object(), nullptr);
  }
}

TEST_F(PointerDrag, AHiddenObjectStopsHearingEvenWhenShownAgain) {
  PointerLog* log = target("Piece", {0, 0});
  press({0, 0});
  move_to({10, 0});
  log->object().set_active(false);
  move_to({20, 0});
  log->object().set_active(true);
  move_to({30, 0});
  release();
  EXPECT_EQ(log->downs, 1);
  EXPECT_EQ(log->drags, 1);
  EXPECT_EQ(log->ups, 0);
  // A disabled listener is skipped while the rest of the object still hears.
  PointerLog* second = log->object().add_component<PointerLog>();
  log->set_enabled(false);
  tap({0, 0});
  EXPECT_EQ(second->downs, 1);
  EXPECT_EQ(log->downs, 1);
}

}  // namespace
}  // namespace engine
