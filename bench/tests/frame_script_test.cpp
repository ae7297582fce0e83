// Scripts written as frame tasks: each wait is one frame of the loop, tasks
// called from tasks run inside them, and the script ends with its root.
#include "game/autoplay/frame_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::autoplay {
namespace {

struct Recorder {
  std::vector<std::string> events;
  int frame = 0;
  void note(const std::string& what) { events.push_back(std::to_string(frame) + ":" + what); }

  FrameTask wait_frames(std::string name, int n) {
    note(name + " begins");
    for (int i = 0; i < n; ++i) co_await script_frame();
    note(name + " ends");
  }
  // Returns within the frame it was called in.
  FrameTask instant(std::string name) {
    note(name);
    co_return;
  }
  FrameTask root() {
    co_await wait_frames("a", 2);
    co_await instant("b");
    co_await nested();
    note("root ends");
  }
  FrameTask nested() {
    co_await wait_frames("c", 1);
    co_await wait_frames("d", 0);
  }
};

TEST(FrameScript, TasksResumeOncePerFrameInOrderAndNestedTasksReturnToTheirCaller) {
  Recorder r;
  FrameScript script(r.root());
  // Lazy: nothing runs before the first frame.
  EXPECT_TRUE(r.events.empty());
  EXPECT_FALSE(script.done());
  while (!script.done() && r.frame < 10) {
    script.resume();
    ++r.frame;
  }
  const std::vector<std::string> expected = {"0:a begins", "2:a ends",   "2:b",      "2:c begins",
                                             "3:c ends",   "3:d begins", "3:d ends", "3:root ends"};
  EXPECT_EQ(r.events, expected);
  EXPECT_TRUE(script.done());
  EXPECT_EQ(r.frame, 4);
  // Resuming a finished script does nothing.
  script.resume();
  EXPECT_EQ(r.events.size(), expected.size());
}

TEST(FrameScript, AScriptDestroyedMidWayFreesItsTasks) {
  struct Counted {
    int* alive;
    explicit Counted(int* a) : alive(a) { ++*alive; }
    ~Counted() { --*alive; }
  };
  int alive = 0;
  auto holder = [](int* a) -> FrameTask {
    Counted c(a);
    for (;;) co_await script_frame();
  };
  auto outer = [&holder](int* a) -> FrameTask {
    Counted c(a);
    co_await holder(a);
  };
  {
    FrameScript script(outer(&alive));
    script.resume();
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace game::autoplay
