// The stand-in window layer: what it queues must reach the game's Input as
// the real window's events do, at the screen point it was given.
#include "tests/soak/front_end.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace game::soak {
namespace {

// Runs each test once per density on the same 1280 by 720 output, so a given pixel must come
// through unchanged whatever the window's scale.
class FrontEndTest : public ::testing::TestWithParam<float> {
 protected:
  void SetUp() override {
    // The size goes in before attach, which passes it on to the engine's input.
    front_.set_size({1280, 720}, GetParam());
    front_.attach(engine_);
  }
  engine::Input& input() { return engine_.input(); }
  // The step polls the front end, so queued events show in input() only after this.
  void frame() { engine_.step(); }

  engine::Engine engine_;
  FrontEnd front_;
};

TEST_P(FrontEndTest, APressLandsWhereItWasGiven) {
  front_.mouse_button({100, 600}, SDL_BUTTON_LEFT, true);
  frame();
  EXPECT_TRUE(input().pointer_held);
  // Mouse positions are whole window units, each two pixels wide at density 2, hence a wider
  // tolerance than for the fingers below.
  EXPECT_NEAR(input().pointer_position.x, 100, 2);
  EXPECT_NEAR(input().pointer_position.y, 600, 2);
  front_.mouse_button({100, 600}, SDL_BUTTON_LEFT, false);
  frame();
  EXPECT_FALSE(input().pointer_held);

  front_.finger_down(7, {1000, 50});
  frame();
  EXPECT_TRUE(input().pointer_held);
  EXPECT_NEAR(input().pointer_position.x, 1000, 1);
  EXPECT_NEAR(input().pointer_position.y, 50, 1);
}

TEST_P(FrontEndTest, OnlyTheFirstFingerIsThePointer) {
  front_.finger_down(1, {200, 200});
  frame();
  front_.finger_down(2, {900, 500});
  front_.finger_move(2, {950, 550});
  frame();
  EXPECT_NEAR(input().pointer_position.x, 200, 1) << "the second finger moved the pointer";
  front_.finger_up(2, {950, 550});
  frame();
  EXPECT_TRUE(input().pointer_held) << "lifting the second finger let go of the first";
  front_.finger_move(1, {300, 250});
  // Move and lift share one frame, so the release must keep the position the move set.
  front_.finger_up(1, {300, 250});
  frame();
  EXPECT_FALSE(input().pointer_held);
  EXPECT_NEAR(input().pointer_position.x, 300, 1);
  EXPECT_EQ(front_.fingers().size(), 0u);
}

TEST_P(FrontEndTest, FocusAndSizeChangesComeThroughTheMapper) {
  front_.window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  frame();
  EXPECT_TRUE(front_.background());
  front_.window_event(SDL_WINDOWEVENT_RESTORED);
  // Queued behind the restore event, so one poll has to carry out both.
  front_.resize({2400, 1080}, 1);
  frame();
  EXPECT_FALSE(front_.background());
  EXPECT_EQ(input().screen_size.x, 2400);
  EXPECT_EQ(front_.output_size().y, 1080);
}

INSTANTIATE_TEST_SUITE_P(Densities, FrontEndTest, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace game::soak
