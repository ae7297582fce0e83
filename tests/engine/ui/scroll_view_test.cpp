// Scroll views: the drag events their neighbours hear, and how the content
// moves while dragged and after it is let go.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_drag_listener.h"
#include "engine/ui/scroll_motion.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::Journal;
using testing::UiFixture;

// Sits beside the scroll view, as a paged view does, and notes what it hears
// with the content's x at that moment.
class DragNotes : public Component, public ScrollDragListener {
 public:
  Journal journal;
  Object* content = nullptr;
  void on_begin_drag(const PointerEvent&) override { note("begin"); }
  void on_drag(const PointerEvent&) override { note("drag"); }
  void on_end_drag(const PointerEvent&) override { note("end"); }
  void note(const std::string& what) {
    journal.add(what + " " + std::to_string(static_cast<int>(std::lround(content->anchored_position().x))));
  }
};

// A 1000x500 view at the canvas centre over a 3000-wide strip whose left edge
// starts at the view's left edge: the strip can go 2000 units to the left.
class ScrollDrag : public UiFixture {
 protected:
  Object* view = nullptr;
  Object* strip = nullptr;
  ScrollView* scroll = nullptr;
  DragNotes* notes = nullptr;

  ScrollDrag() {
    view = rect("View", {0, 0}, {1000, 500});
    view->add_component<Image>();
    scroll = view->add_component<ScrollView>();
    notes = view->add_component<DragNotes>();
    strip = rect("Strip", {0, 0}, {3000, 500}, view);
    strip->set_anchors({0, 0.5f}, {0, 0.5f});
    strip->set_pivot({0, 0.5f});
    strip->set_anchored_position({0, 0});
    scroll->content = strip;
    scroll->vertical = false;
    notes->content = strip;
  }
  float strip_x() const { return strip->anchored_position().x; }
  // Drags by `pixels` a frame for `n` frames from the view's centre, then lets go.
  void swipe(Vec2 pixels, int n) {
    press({0, 0});
    for (int i = 0; i < n; ++i) move_screen_by(pixels);
    release();
  }
};

using ScrollMotion = ScrollDrag;

TEST_F(ScrollDrag, ListenersHearBeginEachStepAndEndAndTheStripFollowsThePointer) {
  struct Case {
    Vec2 screen;
    float units_per_pixel;
  };
  for (Case c : {Case{{1920, 1080}, 1}, Case{{960, 540}, 2}}) {
    SCOPED_TRACE(c.units_per_pixel);
    set_screen(c.screen);
    strip->set_anchored_position({0, 0});
    scroll->velocity = {};
    scroll->inertia = false;
    notes->journal.lines.clear();
    swipe({-25, 3}, 4);  // the small vertical wobble must not move a horizontal strip
    float moved = -100 * c.units_per_pixel;
    std::string at_end = "end " + std::to_string(static_cast<int>(moved));
    // Each step is heard before the strip moves for it: the first finds it where the drag began.
    std::vector<std::string> expected{"begin 0", "drag 0"};
    for (int i = 1; i < 4; ++i)
      expected.push_back("drag " + std::to_string(static_cast<int>(static_cast<float>(-25 * i) * c.units_per_pixel)));
    expected.push_back(at_end);
    EXPECT_EQ(notes->journal.lines, expected);
    EXPECT_NEAR(strip_x(), moved, 1e-3f);
    EXPECT_NEAR(strip->anchored_position().y, 0, 1e-6f);
    frames(10);
    EXPECT_NEAR(strip_x(), moved, 1e-3f);  // no inertia: it stays
  }
}

TEST_F(ScrollDrag, APressWithoutMovementIsNoDragAndAButtonOnTheStripHandsTheDragOver) {
  Object* letter = rect("Letter", {150, 0}, {200, 200}, strip);
  letter->add_component<Image>();
  auto* button = letter->add_component<Button>();
  int clicks = 0;
  button->add_click_handler([&] { ++clicks; });
  Vec2 on_letter = letter->position().xy();
  scroll->inertia = false;  // so the strip rests where the drag left it

  tap(on_letter);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(notes->journal.lines.empty());

  press(on_letter);
  move_screen_by({-4, 0});  // under the threshold: still the button's press
  EXPECT_TRUE(button->held());
  move_screen_by({-40, 0});
  EXPECT_FALSE(button->held());
  move_screen_by({-40, 0});
  release();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(notes->journal.count("begin 0"), 1);
  EXPECT_EQ(notes->journal.lines.back().rfind("end", 0), 0u);
  EXPECT_NEAR(strip_x(), -84, 1e-3f);  // the whole way from the press, threshold included
}

TEST_F(ScrollMotion, KeepsItsSpeedAfterReleaseAndSlowsDown) {
  swipe({-20, 0}, 15);  // 1200 pixels a second
  EXPECT_LT(scroll->velocity.x, -600);
  EXPECT_EQ(scroll->velocity.y, 0);
  float x = strip_x(), speed = -scroll->velocity.x;
  for (int i = 0; i < 30; ++i) {
    frame();
    EXPECT_LT(strip_x(), x);                // still gliding left
    EXPECT_LT(-scroll->velocity.x, speed);  // ever slower
    x = strip_x();
    speed = -scroll->velocity.x;
  }
  frames(600);
  EXPECT_EQ(scroll->velocity.x, 0);
  x = strip_x();
  EXPECT_GT(x, -2000);  // it stopped before the far edge
  frame();
  EXPECT_EQ(strip_x(), x);

  // A speed set by code carries the strip just the same; a press stops it.
  scroll->velocity = {-500, 0};
  frame();
  EXPECT_LT(strip_x(), x);
  press({0, 0});
  EXPECT_EQ(scroll->velocity.x, 0);
  release();
}

TEST_F(ScrollMotion, PulledPastTheEdgeItGivesWayLessAndSpringsBack) {
  press({0, 0});
  for (int i = 0; i < 10; ++i) move_screen_by({30, 0});  // 300 past the left edge
  float held_at = strip_x();
  EXPECT_GT(held_at, 0);
  EXPECT_LT(held_at, 200);  // held back: well under the 300 pulled
  release();
  float last = held_at;
  for (int i = 0; i < 60; ++i) {
    frame();
    EXPECT_LE(strip_x(), last + 1e-3f);  // on its way home, never further out
    EXPECT_GE(strip_x(), -1.0f);         // and no bounce far past it
    last = strip_x();
  }
  EXPECT_NEAR(strip_x(), 0, 0.5f);
  frames(60);
  EXPECT_NEAR(strip_x(), 0, 1e-3f);
  EXPECT_EQ(scroll->velocity.x, 0);

  // Clamped content never leaves its bounds at all.
  scroll->movement = ScrollMovement::Clamped;
  swipe({30, 0}, 5);
  EXPECT_NEAR(strip_x(), 0, 1e-3f);
  swipe({-300, 0}, 10);
  EXPECT_NEAR(strip_x(), -2000, 1e-3f);
}

TEST_F(ScrollMotion, NormalisedPositionRunsFromLeftEdgeToRightEdge) {
  EXPECT_NEAR(scroll->normalized_position().x, 0, 1e-5f);
  scroll->set_normalized_position({0.5f, 0});
  EXPECT_NEAR(strip_x(), -1000, 1e-3f);
  strip->set_anchored_position({-2000, 0});
  EXPECT_NEAR(scroll->normalized_position().x, 1, 1e-5f);
}

TEST(ScrollPieces, EdgeCorrectionAndRubberBand) {
  struct Case {
    float cmin, cmax, pivot, want;
  };
  // The view runs from -500 to 500.
  for (Case c : {Case{-500, 2500, 0, 0}, Case{-2500, 500, 0, 0}, Case{-300, 2700, 0, -200}, Case{-2700, 300, 0, 200},
                 Case{-100, 100, 0, -400}, Case{-100, 100, 0.5f, 0}, Case{-100, 100, 1, 400}}) {
    EXPECT_NEAR(edge_correction(c.cmin, c.cmax, -500, 500, c.pivot), c.want, 1e-4f) << c.cmin << " " << c.cmax;
  }
  EXPECT_EQ(rubber_band(0, 1000), 0);
  EXPECT_NEAR(rubber_band(10, 1000), 4.95f, 0.01f);
  EXPECT_LT(rubber_band(1e6f, 1000), 500);
  EXPECT_NEAR(rubber_band(-300, 1000), -rubber_band(300, 1000), 1e-5f);
}

}  // namespace
}  // namespace engine
