/*
 * Feeds hand-made SDL events through the real event queue and checks what a window on SDL's
 * offscreen driver makes of them. Fixture tests queue a batch with push(), then call poll() once
 * to turn it into the state of input_, quit_ and background_. Those three outlive a poll, so a
 * second poll shows what clears and what stays. The last test makes its own window, draws into it
 * and reads pixels back.
 */
#include "engine/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

// Needs a window under the offscreen video driver; skipped where none can be made.
class SdlWindowTest : public ::testing::Test {
 protected:
  // The driver must be chosen before the window is created; the final 0 keeps one already set in
  // the environment. A skip here also keeps the test body from running, so the tests use window_
  // without a null check.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.width = 640;
    options.height = 480;
    window_ = SdlWindow::create(options);
    if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // creation events
  }
  void push(SDL_Event e) {
    // SDL's motion, button and wheel events hold windowID at the same offset, so writing it
    // through e.motion serves them all.
    if (e.type >= SDL_MOUSEMOTION && e.type <= SDL_MOUSEWHEEL)
      e.motion.windowID = SDL_GetWindowID(window_->sdl_window());
    // A failed assert leaves only push(), not the test that called it.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void poll() { window_->poll_events(input_, quit_, background_); }

  std::unique_ptr<SdlWindow> window_;
  Input input_;
  bool quit_ = false, background_ = false;
};

TEST_F(SdlWindowTest, ReportsItsPixelSizeToInput) {
  poll();
  Vec2 size = window_->output_size();
  EXPECT_GT(size.x, 0);
  EXPECT_EQ(input_.screen_size, size);
  EXPECT_EQ(size, (Vec2{640, 480}));  // no high density here
}

TEST_F(SdlWindowTest, PushedEventsReachInput) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 80;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 100;
  e.button.y = 80;
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -3;
  e.wheel.preciseY = -3;
  push(e);
  poll();
  // SDL counts y down from the top, Input up from the bottom: 480 - 80 = 400.
  EXPECT_EQ(input_.pointer_position, (Vec2{100, 400}));
  EXPECT_TRUE(input_.pointer_pressed_this_frame());
  EXPECT_TRUE(input_.key_down(kKeyBack));
  // Three notches towards the user give -0.3, a tenth for each.
  EXPECT_FLOAT_EQ(input_.axis("Mouse ScrollWheel"), -0.3f);

  // The next poll starts a new input frame: edges clear, held state stays.
  poll();
  EXPECT_FALSE(input_.pointer_pressed_this_frame());
  EXPECT_TRUE(input_.pointer_held);
  EXPECT_FALSE(input_.key_down(kKeyBack));
  EXPECT_TRUE(input_.key(kKeyBack));
  EXPECT_EQ(input_.axis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(SdlWindowTest, ATouchCountsOnceEvenWithItsMouseCopy) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 160;
  e.button.y = 360;
  push(e);
  e = {};
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 3;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  push(e);
  poll();
  // Finger positions are fractions of the window: 0.25 * 640 = 160 across and 0.75 * 480 = 360
  // down, which is 120 from the bottom.
  EXPECT_EQ(input_.pointer_position, (Vec2{160, 120}));
  EXPECT_TRUE(input_.pointer_pressed_this_frame());
  // Press and release fall in one poll, so both edges show although the pointer ends up not held.
  EXPECT_TRUE(input_.pointer_released_this_frame());
  EXPECT_FALSE(input_.pointer_held);
}

TEST_F(SdlWindowTest, QuitAndBackgroundFlagsFollowTheApp) {
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  push(e);
  poll();
  EXPECT_TRUE(background_);
  EXPECT_FALSE(quit_);
  e.type = SDL_APP_DIDENTERFOREGROUND;
  push(e);
  e.type = SDL_QUIT;
  push(e);
  poll();
  EXPECT_FALSE(background_);
  EXPECT_TRUE(quit_);
}

TEST_F(SdlWindowTest, ResizingUpdatesTheScreenSize) {
  poll();
  SDL_SetWindowSize(window_->sdl_window(), 800, 600);
  poll();
  EXPECT_EQ(input_.screen_size, (Vec2{800, 600}));
  EXPECT_EQ(window_->output_size(), (Vec2{800, 600}));
}

TEST(SdlWindowSoftware, DrawsADrawListIntoTheWindow) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.width = 320;
  options.height = 240;
  options.software = true;  // pixels can be read back after presenting
  auto window = SdlWindow::create(options);
  if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
  EXPECT_FALSE(window->accelerated());
  DrawList list;
  list.screen_size = window->output_size();
  DrawItem item;
  item.image.tint = {1, 0, 0, 1};
  // Corners are measured from the screen's centre, (160, 120), so the square spans about 150 to
  // 170 across and 110 to 130 down; x = 100 lies outside it.
  item.image.corners[0] = {-10, -10};
  item.image.corners[1] = {10, -10};
  item.image.corners[2] = {10, 10};
  item.image.corners[3] = {-10, 10};
  list.items.push_back(item);
  window->renderer().draw(list);
  auto pixel = [&](int x, int y) {
    Uint8 rgba[4] = {};
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(window->renderer().sdl_renderer(), &r, SDL_PIXELFORMAT_RGBA32, rgba, 4), 0);
    return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
  };
  EXPECT_EQ(pixel(160, 120), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(100, 120), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace engine
