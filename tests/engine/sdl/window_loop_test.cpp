// The window loop as a web page runs it: the browser calls each frame, so a
// frame must never wait for the system, and a quit must not end the frames.
#include "engine/sdl/window_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/sdl/sdl_window.h"

namespace engine {
namespace {

class HostPacedLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    window_ = SdlWindow::create(options);
    if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    log().take_lines();
  }
  static void push_window_event(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static long count_lines(std::string_view text) {
    const std::vector<LogLine> lines = log().take_lines();
    return std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
  }
  // One frame; false when it did not come back within a few seconds by
  // itself (it was sleeping in the system's event wait, which an event pushed
  // from here then ends).
  static bool frame_returns(WindowLoop& loop) {
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
      for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!done) {
        released = true;
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
      }
    });
    loop.frame();
    done = true;
    watchdog.join();
    return !released;
  }

  std::unique_ptr<SdlWindow> window_;
};

TEST_F(HostPacedLoopTest, AQuitSavesOnceAndTheFramesGoOn) {
  Engine engine;
  long long steps = 0;
  WindowLoopHooks hooks;
  hooks.after_step = [&](long long frame) { steps = frame; };
  WindowLoop loop(*window_, engine, std::move(hooks), 2, Pacing::ByHost);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(loop.frame()) << "frame " << i;
  EXPECT_EQ(steps, 4);  // a frame count is a window's, not a page's
  EXPECT_EQ(count_lines("window: the game asked to quit; saved, and the page stays open"), 1);
}

TEST_F(HostPacedLoopTest, InTheBackgroundAFrameStillReturnsAtOnce) {
  Engine engine;
  WindowLoop loop(*window_, engine, {}, std::nullopt, Pacing::ByHost);
  push_window_event(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(frame_returns(loop));
  EXPECT_TRUE(frame_returns(loop)) << "a paused page frame waited for the system";
  push_window_event(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(frame_returns(loop));
  const std::vector<LogLine> lines = log().take_lines();
  std::vector<std::string> said;
  for (const LogLine& l : lines)
    if (l.text.rfind("window: ", 0) == 0) said.push_back(l.text);
  EXPECT_EQ(said, (std::vector<std::string>{"window: in the background, paused", "window: back, playing"}));
}

// The same minimised spell in a window of its own does sleep in the wait:
// the check above would see it.
TEST_F(HostPacedLoopTest, AWindowOfItsOwnSleepsInTheBackground) {
  Engine engine;
  WindowLoop loop(*window_, engine, {}, std::nullopt, Pacing::Unpaced);
  push_window_event(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(frame_returns(loop));
  EXPECT_FALSE(frame_returns(loop));
}

}  // namespace
}  // namespace engine
