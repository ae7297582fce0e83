// Scheduled calls and timed sequences against the frame loop.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/sequence/scheduler.h"
#include "engine/sequence/sequence.h"
#include "engine/sequence/sequence_runner.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::Journal;

constexpr float kFrame = 1.0f / 60;

// Reports its callbacks, operations and sequence steps to a shared journal as "label:event", so a
// test can compare their order, also between two components.
class Timed : public Component {
 public:
  // While this is null, note() writes nothing.
  Journal* journal = nullptr;
  std::string label = "t";
  int pings = 0;

  // invoke() and starting a sequence by name look up these strings, not the method names:
  // "selfDestruct" runs self_destruct. flight and destroys_itself are not registered, so the tests
  // start them by passing the sequence itself.
  static void describe(TypeBuilder<Timed>& t) {
    t.operation("ping", &Timed::ping);
    t.operation("pong", &Timed::pong);
    t.operation("selfDestruct", &Timed::self_destruct);
    t.operation("countdown", &Timed::countdown);
  }
  void ping() {
    ++pings;
    note("ping");
  }
  void pong() { note("pong"); }
  void self_destruct() {
    world().destroy(&object());
    // Reads this component's own fields after its object was destroyed, so destruction must leave
    // the component in memory until the running call has returned.
    note("after-destroy");
  }
  void update() override { note("update"); }
  void late_update() override { note("late"); }
  void note(const std::string& s) {
    if (journal) journal->add(label + ":" + s);
  }

  // Started between frames at normal speed, step1 comes on the 30th frame (0.5 s) and step2 on the
  // 31st.
  Sequence countdown() {
    note("step0");
    co_await wait_seconds(0.5f);
    note("step1");
    co_await next_frame();
    note("step2");
  }
  Sequence flight() {
    // Runs one step inside the caller, then one at each end of frame.
    for (int i = 0;; ++i) {
      note("flight" + std::to_string(i));
      // Returns before a third wait, so a flight reports three times: in the caller, then at two
      // ends of frame.
      if (i == 2) co_return;
      co_await end_of_frame();
    }
  }
  Sequence destroys_itself() {
    note("before");
    co_await wait_seconds(0.1f);
    world().destroy(&object());
    // Destroying the owner does not cut the current step short. The sequence runs on to its next
    // wait and is not resumed from there.
    note("still-running");
    co_await next_frame();
    note("never");
  }
};

class TimersTest : public ::testing::Test {
 protected:
  // Runs before each test, so the registry is given the same type under the same name repeatedly.
  void SetUp() override { TypeRegistry::instance().add<Timed>("Timed"); }
  Timed* make(const std::string& label) {
    Object* o = w.create_object(label);
    auto* t = o->add_component<Timed>();
    t->journal = &j;
    t->label = label;
    return t;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step(kFrame);
  }
  Journal j;  // outlives the world, whose teardown still reports
  World w;
};

TEST_F(TimersTest, ScheduledCallRunsAfterItsDelayInGameTime) {
  Timed* t = make("a");
  t->invoke("ping", 0.5f);
  // 29 frames are about 0.483 s, just short of the delay.
  frames(29);
  EXPECT_EQ(t->pings, 0);
  frames(1);  // 30 frames of 1/60 s is 0.5 s
  EXPECT_EQ(t->pings, 1);
  // A whole second more shows that the call happens once and does not repeat.
  frames(60);
  EXPECT_EQ(t->pings, 1);
}

TEST_F(TimersTest, CancelByNameRemovesEveryCallOfThatNameOnThatComponentOnly) {
  Timed* a = make("a");
  Timed* b = make("b");
  a->invoke("ping", 0.1f);
  a->invoke("ping", 0.2f);
  a->invoke("pong", 0.1f);
  b->invoke("ping", 0.1f);
  // Takes away both pending pings of a, while a's pong and b's ping still run.
  a->cancel_invoke("ping");
  EXPECT_FALSE(a->is_invoking("ping"));
  EXPECT_TRUE(a->is_invoking("pong"));
  frames(30);
  EXPECT_EQ(a->pings, 0);
  EXPECT_EQ(b->pings, 1);
  EXPECT_TRUE(j.has("a:pong"));
}

TEST_F(TimersTest, TwoPendingCallsOfOneNameBothRun) {
  Timed* a = make("a");
  a->invoke("ping", 0.3f);
  frames(6);
  // Scheduled 0.1 s after the first, so the two are due at 0.3 s and 0.4 s. Scheduling a name
  // again neither replaces nor delays the earlier call.
  a->invoke("ping", 0.3f);
  frames(30);
  EXPECT_EQ(a->pings, 2);
}

TEST_F(TimersTest, CallsDieWithTheirOwner) {
  Timed* a = make("a");
  a->invoke("ping", 0.1f);
  w.destroy(&a->object());
  frames(30);
  EXPECT_FALSE(j.has("a:ping"));
}

// A name the type does not register is the content's mistake: it is said at
// once, naming the object, and nothing waits to be called.
TEST_F(TimersTest, AnUnknownNameIsAContentErrorWhereItIsScheduledOrStarted) {
  Timed* a = make("a");
  // Starts from an empty log, so the two warnings counted below are the ones from these two calls.
  log().take_lines();
  a->invoke("noSuchOperation", 0.1f);
  EXPECT_FALSE(a->is_invoking("noSuchOperation"));
  EXPECT_TRUE(log().contains("content: a [Timed]: no operation \"noSuchOperation\" to schedule"))
      << (log().lines().empty() ? std::string("(nothing logged)") : log().lines().back().text);
  EXPECT_FALSE(a->start_sequence(std::string_view("noSuchSequence")));
  EXPECT_TRUE(log().contains("content: a [Timed]: no operation \"noSuchSequence\" to start"));
  EXPECT_EQ(log().count(LogLevel::warning), 2u);
  // A registered name is no error.
  log().take_lines();
  a->invoke("ping", 0.1f);
  EXPECT_TRUE(a->start_sequence(std::string_view("countdown")));
  EXPECT_EQ(log().count(LogLevel::warning), 0u);
  frames(30);
  EXPECT_EQ(a->pings, 1);
}

TEST_F(TimersTest, OwnerMayDestroyItselfInsideAScheduledCall) {
  Timed* a = make("a");
  a->invoke("selfDestruct", 0.1f);
  // Due 0.1 s after the owner has destroyed itself, so it has to be dropped.
  a->invoke("ping", 0.2f);
  frames(30);
  EXPECT_TRUE(j.has("a:after-destroy"));
  EXPECT_FALSE(j.has("a:ping"));
}

TEST_F(TimersTest, FirstStepOfASequenceRunsInsideTheCaller) {
  Timed* a = make("a");
  a->start_sequence(a->countdown());
  EXPECT_EQ(j.lines, std::vector<std::string>{"a:step0"});
  frames(29);
  EXPECT_FALSE(j.has("a:step1"));
  frames(1);
  EXPECT_TRUE(j.has("a:step1"));
  EXPECT_FALSE(j.has("a:step2"));
  frames(1);
  EXPECT_TRUE(j.has("a:step2"));
}

TEST_F(TimersTest, SequenceCanBeStartedByName) {
  Timed* a = make("a");
  EXPECT_TRUE(a->start_sequence(std::string_view("countdown")));
  EXPECT_TRUE(j.has("a:step0"));
  EXPECT_FALSE(a->start_sequence(std::string_view("missing")));
}

TEST_F(TimersTest, EndOfFrameWaitResumesAfterThatFramesCallbacks) {
  Timed* a = make("a");
  // Start the flight from inside a frame's update, as a release report would.
  struct Starter : Component {
    Timed* target = nullptr;
    bool done = false;
    void update() override {
      // Starts the flight once only; later updates must not start another.
      if (done) return;
      done = true;
      target->start_sequence(target->flight());
    }
  };
  // Gets a's start out of the way, so the cleared journal then holds only regular callbacks.
  w.step(kFrame);  // a starts
  j.lines.clear();
  auto* s = w.create_object("starter")->add_component<Starter>();
  s->target = a;
  w.step(kFrame);  // starter starts and updates after a
  // flight0 stands between a's update and late update because the starter, created later, runs
  // inside the update phase after a. flight1 follows the late update of the same frame.
  std::vector<std::string> expected = {"a:update", "a:flight0", "a:late", "a:flight1"};
  EXPECT_EQ(j.lines, expected);
  j.lines.clear();
  w.step(kFrame);
  expected = {"a:update", "a:late", "a:flight2"};
  EXPECT_EQ(j.lines, expected);
}

TEST_F(TimersTest, SequenceEndsWithItsOwner) {
  Timed* a = make("a");
  a->start_sequence(a->countdown());
  w.destroy(&a->object());
  frames(60);
  EXPECT_FALSE(j.has("a:step1"));
  // The world must also let go of the sequence, not just stop resuming it.
  EXPECT_EQ(w.sequences().size(), 0u);
}

TEST_F(TimersTest, SequenceMayDestroyItsOwnObject) {
  Timed* a = make("a");
  a->start_sequence(a->destroys_itself());
  frames(30);
  EXPECT_TRUE(j.has("a:still-running"));
  EXPECT_FALSE(j.has("a:never"));
  EXPECT_EQ(w.sequences().size(), 0u);
}

TEST_F(TimersTest, HidingTheObjectEndsItsSequences) {
  Timed* a = make("a");
  a->start_sequence(a->countdown());
  a->object().set_active(false);
  // Showing the object again does not revive the sequence that hiding it ended.
  a->object().set_active(true);
  frames(60);
  EXPECT_FALSE(j.has("a:step1"));
}

TEST_F(TimersTest, WaitsFollowGameTimeScale) {
  Timed* a = make("a");
  w.time().scale = 0.5f;
  a->start_sequence(a->countdown());
  // At half speed 30 frames are only 0.25 s of game time, so the wait of 0.5 s takes 60.
  frames(30);
  EXPECT_FALSE(j.has("a:step1"));
  frames(30);
  EXPECT_TRUE(j.has("a:step1"));
}

}  // namespace
}  // namespace engine
