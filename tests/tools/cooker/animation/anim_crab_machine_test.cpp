// The crab's state machine as authored, played by the engine with the real
// clips: every trigger of the crab controller reaches its state from every
// state, the reactions come back by themselves, the walks keep going.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/media_types.h"
#include "tests/tools/cooker/animation/crab_test_support.h"

namespace {

using namespace crab_testing;
using engine::AnimationStateMachine;

constexpr float kFrame = 1.0f / 60;

const CrabState& state_named(const std::string& name) {
  for (const auto& s : crab_states())
    if (s.name == name) return s;
  throw std::runtime_error("no crab state " + name);
}

class AnimCrabMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& store = engine::AssetStore::instance();
    store.clear();
    engine::register_media_types();
    for (const auto& s : crab_states())
      store.add_entry({"anim/crab/" + s.name, "animation", clip_file(s.name).string()});
    store.add_entry({"machines/crab", "state_machine", machine_file().string()});
    machine = w.create_object("Crab")->add_component<AnimationStateMachine>();
    machine->set_machine(engine::AssetRef<engine::StateMachineAsset>("machines/crab"));
  }
  void TearDown() override { engine::AssetStore::instance().clear(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step(kFrame);
  }
  // From the start, into `state` the way the game gets there.
  void enter(const CrabState& state) {
    machine->reset();
    if (!state.trigger.empty()) machine->set_trigger(state.trigger);
    frames(1);
    ASSERT_EQ(machine->current_state_name(), state.name);
  }

  engine::World w;
  AnimationStateMachine* machine = nullptr;
};

TEST_F(AnimCrabMachine, StartsIdleAndEveryStatePlaysAClip) {
  EXPECT_EQ(machine->current_state_name(), "idle");
  const auto& desc = machine->description();
  ASSERT_EQ(desc.states.size(), crab_states().size());
  for (const auto& s : desc.states) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.clip.id(), "anim/crab/" + s.name);
    EXPECT_NE(s.clip.get(), nullptr) << "the clip does not load";
    EXPECT_GT(s.speed, 0);
  }
}

TEST_F(AnimCrabMachine, EveryTriggerReachesItsStateFromEveryState) {
  for (const auto& from : crab_states()) {
    for (const auto& to : crab_states()) {
      if (to.trigger.empty()) continue;
      SCOPED_TRACE(to.trigger + " from " + from.name);
      enter(from);
      frames(2);  // a little way into the state, as a real crab would be
      machine->set_trigger(to.trigger);
      frames(1);
      EXPECT_EQ(machine->current_state_name(), to.name);
      EXPECT_FALSE(machine->is_trigger_set(to.trigger)) << "the trigger stayed raised";
      // Fired again while there, the reaction starts over rather than being dropped.
      EXPECT_LE(machine->current_state_time(), kFrame * 2);
    }
  }
}

TEST_F(AnimCrabMachine, ReactionsComeBackByThemselvesAtTheirEnd) {
  for (const auto& s : crab_states()) {
    if (s.loops) continue;
    SCOPED_TRACE(s.name);
    enter(s);
    const auto& desc = machine->description();
    const double seconds = machine->current_state_length() / desc.states[desc.find_state(s.name)].speed;
    double played = 0;
    while (machine->current_state_name() == s.name && played < 10) {
      frames(1);
      played += kFrame;
    }
    EXPECT_EQ(machine->current_state_name(), s.returns_to);
    EXPECT_NEAR(played, seconds, kFrame * 1.01);
  }
}

TEST_F(AnimCrabMachine, LoopingStatesKeepPlayingUntilTheNextTrigger) {
  for (const auto& s : crab_states()) {
    if (!s.loops) continue;
    SCOPED_TRACE(s.name);
    enter(s);
    frames(600);
    EXPECT_EQ(machine->current_state_name(), s.name);
  }
}

// Two triggers in one frame fire on consecutive frames; the walk, fired last,
// must be what the crab ends up doing while the holder carries it.
TEST_F(AnimCrabMachine, AWalkRaisedWithAnExpressionInOneFrameWins) {
  struct Case {
    const char* expression;
    const char* walk;
  };
  for (Case c : {Case{"updown", "walkOut"}, Case{"downExpression", "walkOut"}, Case{"upExpression", "walkIn"},
                 Case{"Incircle", "walkOut"}}) {
    SCOPED_TRACE(std::string(c.expression) + " with " + c.walk);
    enter(state_named("idle"));
    machine->set_trigger(c.walk);
    machine->set_trigger(c.expression);
    frames(3);
    EXPECT_EQ(machine->current_state_name(), c.walk == std::string("walkIn") ? "walk_in" : "walk_out");
  }
}

}  // namespace
