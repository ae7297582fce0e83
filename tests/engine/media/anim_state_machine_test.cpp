// Animation state machines: triggers, exit times, speed, reset, the length of
// the current state, and waiting on it from a timed sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/media_waits.h"
#include "engine/media/state_machine_desc.h"
#include "engine/sequence/sequence.h"
#include "tests/engine/media/media_fixture.h"

namespace engine {
namespace {

using media_testing::MediaFixture;
using nlohmann::json;

// For graphs that must parse without problems. The message after the check is evaluated only when
// it fails, so front() isn't called on an empty list.
StateMachineDesc machine_from(const json& j) {
  StateMachineDesc desc;
  std::vector<std::string> problems;
  EXPECT_TRUE(parse_state_machine(j, desc, problems));
  EXPECT_TRUE(problems.empty()) << problems.front();
  return desc;
}

// Something like a crab's expressions: an idle loop, walking in (ends in
// idle), a reaction reachable from any state, and an "up" expression that
// only idle leads to.
const json kCrab = {{"initial", "idle"},
                    {"states",
                     {{{"name", "idle"}, {"clip", "crab/idle"}},
                      {{"name", "walkIn"}, {"clip", "crab/walk"}},
                      {{"name", "react"}, {"clip", "crab/react"}},
                      {{"name", "up"}, {"clip", "crab/up"}, {"speed", 2}}}},
                    {"transitions",
                     {{{"from", "idle"}, {"to", "walkIn"}, {"trigger", "walkIn"}},
                      {{"from", "walkIn"}, {"to", "idle"}},
                      {{"from", "*"}, {"to", "react"}, {"trigger", "LatterGiven"}},
                      {{"from", "react"}, {"to", "idle"}, {"exit_time", 1}},
                      {{"from", "idle"}, {"to", "up"}, {"trigger", "upExpression"}},
                      {{"from", "up"}, {"to", "idle"}, {"trigger", "downExpression"}, {"exit_time", 0.5}}}}};

class AnimStateMachineTest : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    // The idle clip bobs the crab: y goes 0 -> 10 over its second.
    AnimationClip* idle = add_animation("crab/idle", 1.0f, true);
    idle->tracks.push_back({"", AnimTarget::Position, 2, {{0, {0, 0}}, {1, {0, 10}}}, {}});
    // The walk and react clips have no tracks: the tests need just their lengths, which decide
    // when the states end.
    add_animation("crab/walk", 0.5f);
    add_animation("crab/react", 0.25f);
    AnimationClip* up = add_animation("crab/up", 1.0f);
    // The up clip keeps x between 100 and 200, far from the idle clip's x of 0, so the crab's
    // position tells which state posed it.
    up->tracks.push_back({"", AnimTarget::Position, 2, {{0, {100, 0}}, {1, {200, 0}}}, {}});
    crab = w.create_object("Crab");
    machine = crab->add_component<AnimationStateMachine>();
    machine->set_graph(machine_from(kCrab));
  }
  Object* crab = nullptr;
  AnimationStateMachine* machine = nullptr;
};

TEST_F(AnimStateMachineTest, TriggersMoveBetweenStatesAsAuthored) {
  struct Case {
    const char* name;
    std::vector<std::string> triggers;  // raised one per frame, in order
    const char* state_after;
    std::vector<std::string> still_set;
  };
  const Case cases[] = {
      {"trigger from the current state", {"walkIn"}, "walkIn", {}},
      {"any-state trigger", {"LatterGiven"}, "react", {}},
      {"any-state trigger again from where it led", {"LatterGiven", "LatterGiven"}, "react", {}},
      {"unknown trigger does nothing", {"dance"}, "idle", {}},
      {"unused trigger latches until a state uses it", {"downExpression"}, "idle", {"downExpression"}},
      {"a latched trigger fires once its state is reached",
       {"downExpression", "upExpression"},
       "up",
       {"downExpression"}},
      {"trigger of another state is not taken here", {"walkIn", "upExpression"}, "walkIn", {"upExpression"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one machine, so each must start in idle with no trigger left over from the
    // case before.
    machine->reset();
    for (const std::string& t : c.triggers) {
      // One frame per trigger lets the machine act on each before the next is raised. With
      // "downExpression" then "upExpression", the first finds no transition out of idle and stays
      // set. The second leads to "up", where "downExpression" must still wait for half the clip,
      // so it is listed as still set.
      machine->set_trigger(t);
      frames(1);
    }
    EXPECT_EQ(machine->current_state_name(), c.state_after);
    // Checking every name also shows that a trigger is cleared once its transition is taken, and
    // that "dance", which no transition uses, is never kept.
    for (const char* t : {"walkIn", "LatterGiven", "upExpression", "downExpression", "dance"}) {
      bool expected = std::find(c.still_set.begin(), c.still_set.end(), t) != c.still_set.end();
      EXPECT_EQ(machine->is_trigger_set(t), expected) << t;
    }
  }
}

TEST_F(AnimStateMachineTest, ResetTriggerWithdrawsItBeforeTheMachineRuns) {
  machine->set_trigger("walkIn");
  machine->reset_trigger("walkIn");
  frames(1);
  EXPECT_EQ(machine->current_state_name(), "idle");
}

TEST_F(AnimStateMachineTest, ExitTimeEndsAStateAfterItsClipAndKeepsTheTimePastIt) {
  machine->set_trigger("walkIn");
  frames(1);  // enters walkIn at time 0
  ASSERT_EQ(machine->current_state_name(), "walkIn");
  // A frame is 1/60 s, so 29 frames after entry make 0.483 s, just short of the walk's 0.5 s.
  frames(29);
  EXPECT_EQ(machine->current_state_name(), "walkIn");
  frames(1);  // 0.5 s: the walk is over
  EXPECT_EQ(machine->current_state_name(), "idle");
  EXPECT_NEAR(machine->current_state_time(), 0, 1e-4);
  // One big step runs through a whole state into the next.
  machine->set_trigger("walkIn");
  frames(1);
  // The walk uses 0.5 of the 0.6 s and the remaining 0.1 s goes to idle. Dropping it would make
  // the animation drift at low frame rates.
  machine->advance(0.6f);
  EXPECT_EQ(machine->current_state_name(), "idle");
  EXPECT_NEAR(machine->current_state_time(), 0.1, 1e-4);
}

TEST_F(AnimStateMachineTest, TriggerWithExitTimeWaitsForItsPointInTheClip) {
  machine->set_trigger("upExpression");
  frames(1);
  ASSERT_EQ(machine->current_state_name(), "up");
  // This transition needs both its trigger and its exit time, so the trigger is raised early and
  // has to stay set until the time is reached.
  machine->set_trigger("downExpression");
  // 14 frames at speed 2 give 14 * 2 / 60 = 0.467 s, under the exit point of 0.5. The fifteenth
  // reaches it exactly.
  frames(14);  // the up state plays at twice the speed: half its clip is 15 frames
  EXPECT_EQ(machine->current_state_name(), "up");
  frames(1);
  EXPECT_EQ(machine->current_state_name(), "idle");
  EXPECT_FALSE(machine->is_trigger_set("downExpression"));
}

TEST_F(AnimStateMachineTest, ASpeedTooBigForAFloatLeavesTheTimeFinite) {
  machine->set_speed(std::numeric_limits<float>::infinity());
  frames(3);
  // An infinite or NaN time would never recover, since each later step adds to it, and it would
  // spread into the pose.
  EXPECT_TRUE(std::isfinite(machine->current_state_time()));
  EXPECT_TRUE(std::isfinite(crab->local_position().y));
  machine->set_speed(1);
  machine->set_trigger("walkIn");
  frames(2);
  EXPECT_EQ(machine->current_state_name(), "walkIn") << "the machine still works after it";
}

TEST_F(AnimStateMachineTest, SpeedScalesProgressButNotTheStatesLength) {
  machine->set_speed(0.5f);
  frames(30);
  // Half a second at half speed is 0.25 s into the clip, where y is a quarter of the way from 0 to
  // 10.
  EXPECT_NEAR(machine->current_state_time(), 0.25, 1e-4);
  EXPECT_NEAR(crab->local_position().y, 2.5, 1e-3);
  machine->set_trigger("walkIn");
  frames(1);
  EXPECT_DOUBLE_EQ(machine->current_state_length(), 0.5);  // as authored
  // Entered at time 0, the walk is at 59 * 0.5 / 60 = 0.492 s after these frames, still under 0.5.
  frames(59);
  EXPECT_EQ(machine->current_state_name(), "walkIn");
  frames(1);  // 1 s of game time for half a second of clip
  EXPECT_EQ(machine->current_state_name(), "idle");
  // Game time pauses the machine too.
  w.time().scale = 0;
  double before = machine->current_state_time();
  frames(10);
  EXPECT_EQ(machine->current_state_time(), before);
}

TEST_F(AnimStateMachineTest, ResetGoesBackToTheInitialStateAtTimeZeroAndPosesAtOnce) {
  machine->set_speed(0.75f);
  machine->set_trigger("upExpression");
  frames(20);
  ASSERT_EQ(machine->current_state_name(), "up");
  EXPECT_GT(crab->local_position().x, 100);
  // No frame runs between this and the reset, so the trigger is still pending and the check below
  // shows that reset clears it.
  machine->set_trigger("LatterGiven");
  machine->reset();
  EXPECT_EQ(machine->current_state_name(), "idle");
  EXPECT_EQ(machine->current_state_time(), 0);
  EXPECT_FALSE(machine->is_trigger_set("LatterGiven"));
  // Checked without running a frame: reset itself must apply the idle clip's first key.
  EXPECT_NEAR(crab->local_position().y, 0, 1e-4);
  EXPECT_EQ(machine->speed(), 0.75f);  // the speed is the caller's, not the state's
  EXPECT_DOUBLE_EQ(machine->current_state_length(), 1.0);
}

TEST_F(AnimStateMachineTest, DisabledMachineDoesNotAdvanceButStillTakesTriggers) {
  // Moves the crab off its starting pose, to a y of about 1, so a machine that went on or went
  // back while disabled would be noticed.
  frames(6);
  double t = machine->current_state_time();
  float y = crab->local_position().y;
  machine->set_enabled(false);
  machine->set_trigger("walkIn");
  frames(30);
  EXPECT_EQ(machine->current_state_time(), t);
  EXPECT_EQ(crab->local_position().y, y);
  EXPECT_EQ(machine->current_state_name(), "idle");
  machine->set_enabled(true);
  // The trigger raised while disabled was kept, and the first enabled frame takes it.
  frames(1);
  EXPECT_EQ(machine->current_state_name(), "walkIn");
}

TEST_F(AnimStateMachineTest, StateWithAMissingClipHasLengthZeroAndMovesNothing) {
  machine->set_graph(
      machine_from({{"states", {{{"name", "gone"}, {"clip", "crab/none"}}, {{"name", "idle"}, {"clip", "crab/idle"}}}},
                    {"transitions", {{{"from", "gone"}, {"to", "idle"}}}}}));
  // Set before the reset, which poses at once. With no clip behind the state there is nothing to
  // write, so y must still be 7.
  crab->set_local_position({7, 7, 0});
  EXPECT_EQ(machine->current_state_name(), "gone");  // the first state when none is named
  EXPECT_EQ(machine->current_state_length(), 0);
  machine->reset();
  EXPECT_EQ(crab->local_position().y, 7);
  frames(1);  // a state of no length is over at once
  EXPECT_EQ(machine->current_state_name(), "idle");
}

TEST_F(AnimStateMachineTest, MachineWithoutStatesAnswersEmptyAndNeverCrashes) {
  // With no states there is no current state to look up, so each call below has to cope with that.
  machine->set_graph({});
  machine->set_trigger("walkIn");
  machine->reset();
  frames(2);
  EXPECT_EQ(machine->current_state_name(), "");
  EXPECT_EQ(machine->current_state_length(), 0);
}

// A board's closing step: show the animal, wait for its state, go on.
class Waiter : public Component {
 public:
  const AnimationStateMachine* machine = nullptr;
  // Game time isn't negative, so -1 means the sequence hasn't resumed yet.
  double resumed_at = -1;
  // Runs as a coroutine that uses this component's members after its wait, so the component must
  // still exist when it resumes.
  Sequence wait_for_it() {
    co_await wait_state(machine);
    resumed_at = world().time().time;
  }
};

TEST_F(AnimStateMachineTest, WaitStateResumesAfterTheCurrentStatesLengthAtSpeedOne) {
  auto* waiter = w.create_object("Board")->add_component<Waiter>();
  waiter->machine = machine;
  machine->set_speed(0.25f);  // the wait is the state's authored length regardless
  waiter->start_sequence(waiter->wait_for_it());
  // The idle state is 1 s long, which is 60 frames. At speed 0.25 the state itself has only
  // reached 0.25 s when the wait ends, so a wait that followed the machine's progress would fail
  // here.
  frames(59);
  EXPECT_LT(waiter->resumed_at, 0);
  frames(1);
  EXPECT_NEAR(waiter->resumed_at, 1.0, 1e-4);

  // No machine: the next frame (started from inside a frame, as the game does).
  waiter->machine = nullptr;
  waiter->resumed_at = -1;
  // The hook is called on each frame, and this lets it start the sequence just once. The lambda
  // holds references to locals, so it must not run after this test body ends.
  bool pending = true;
  w.add_hook(FramePhase::Update, [&] {
    if (pending) waiter->start_sequence(waiter->wait_for_it());
    pending = false;
  });
  frames(1);
  // Even with nothing to wait for, the sequence doesn't resume within the frame that started it.
  // The next frame has to bring a later time.
  EXPECT_LT(waiter->resumed_at, 0);
  const double started = w.time().time;
  frames(1);
  EXPECT_GT(waiter->resumed_at, started);
}

TEST_F(AnimStateMachineTest, DescriptionNamesWhatIsWrongAndKeepsTheRest) {
  StateMachineDesc desc;
  std::vector<std::string> problems;
  EXPECT_TRUE(parse_state_machine(
      {{"states", {{{"name", "a"}}, {{"name", "a"}}, {{"speed", 2}}, {{"name", "b"}}}},
       {"transitions",
        {{{"from", "a"}, {"to", "nowhere"}, {"trigger", "go"}}, {{"from", "*"}, {"to", "b"}, {"trigger", "go"}}}},
       {"initial", "b"}},
      desc, problems));
  // Three problems are expected: the second "a" repeats a name, one state has no name, and one
  // transition leads to a state that isn't there. None of them makes the parse fail as a whole.
  ASSERT_EQ(desc.states.size(), 2u);
  // The initial state is an index into the states that were kept, so "b" is at 1 here although it
  // is fourth in the JSON.
  EXPECT_EQ(desc.states[desc.initial].name, "b");
  ASSERT_EQ(desc.transitions.size(), 1u);
  EXPECT_EQ(desc.transitions[0].from, AnimTransition::kAnyState);
  // A transition with a trigger and no "exit_time" may be taken at any point of the state.
  EXPECT_FALSE(desc.transitions[0].has_exit_time);
  EXPECT_EQ(problems.size(), 3u);
  // An array in place of the object leaves nothing to keep, so this is a failure and not just a
  // problem to list.
  EXPECT_FALSE(parse_state_machine(json::array(), desc, problems));
}

}  // namespace
}  // namespace engine
