/*
 * Checks that a sequence started between frames runs its first part at once, then resumes on the
 * next step after next_frame(), and one step later after a zero-second wait.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/sequence/sequence.h"

namespace engine {
namespace {

struct Waiter : Component {
  int steps = 0;
  Sequence run() {
    ++steps;
    co_await next_frame();
    ++steps;
    co_await wait_seconds(0);
    ++steps;
  }
};

TEST(TimersNextFrame, StartedBetweenFramesResumesOnTheVeryNextFrame) {
  World w;
  auto* c = w.create_object("o")->add_component<Waiter>();
  c->start_sequence(c->run());
  EXPECT_EQ(c->steps, 1);
  w.step(1.0f / 60);
  EXPECT_EQ(c->steps, 2);
  w.step(1.0f / 60);
  EXPECT_EQ(c->steps, 3);
}

}  // namespace
}  // namespace engine
