// The window loop on SDL's offscreen driver: it runs, writes its picture,
// and sleeps through a minimised spell with the sound paused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/run_modes.h"
#include "app_test_support.h"
#include "engine/platform/log.h"

namespace app {
namespace {

Options window_options() {
  Options o;
  o.mode = RunMode::Window;
  o.size = engine::Vec2{320, 180};
  o.data = "";
  o.catalogue = "";
  return o;
}

bool can_open_window() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

TEST(AppWindow, RunsTheFramesAskedForAndWritesTheLastOne) {
  if (!can_open_window()) GTEST_SKIP() << SDL_GetError();
  test_support::TempFolder tmp;
  Options o = window_options();
  o.frames = 3;
  o.screenshot = tmp.file("win.png");
  ASSERT_EQ(run_window(o), 0);
  engine::SurfacePtr png = testing::load_png(o.screenshot);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 180);
  EXPECT_GE(testing::distinct_colours(png.get()), 5u);
}

// Waits (up to a few seconds) for the log to say something.
bool wait_for_log(const char* text) {
  for (int i = 0; i < 500; ++i) {
    if (engine::log().contains(text)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void push_window_event(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  SDL_PushEvent(&e);
}

TEST(AppWindow, AMinimisedWindowPausesUntilItIsRestoredAndQuitEndsTheLoop) {
  if (!can_open_window()) GTEST_SKIP() << SDL_GetError();
  engine::log().take_lines();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);  // pushing from the other thread needs the queue
  std::atomic<bool> steps_ok{true};
  std::thread os([&] {
    // The loop is running once the scene is up.
    steps_ok = wait_for_log("built-in demo scene");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    push_window_event(SDL_WINDOWEVENT_MINIMIZED);
    steps_ok = steps_ok && wait_for_log("window: in the background, paused");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the loop sleeps in here
    push_window_event(SDL_WINDOWEVENT_RESTORED);
    steps_ok = steps_ok && wait_for_log("window: back, playing");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  int code = run_window(window_options());  // no frame count: only the quit ends it
  os.join();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  EXPECT_TRUE(steps_ok);
  EXPECT_EQ(code, 0);
  std::vector<std::string> said;
  for (auto& l : engine::log().take_lines())
    if (l.text.rfind("window: ", 0) == 0) said.push_back(l.text);
  EXPECT_EQ(said, (std::vector<std::string>{"window: in the background, paused", "window: back, playing"}));
}

}  // namespace
}  // namespace app
