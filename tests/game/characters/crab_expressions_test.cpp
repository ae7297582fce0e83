// The crab's expression chains: which triggers fire when, which pending
// follow-ups each operation cancels, and where the playback speed changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/state_machine_desc.h"
#include "engine/platform/random.h"
#include "game/characters/crab_expressions.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr std::uint64_t kSeed = 20240611;

const char* const kTriggers[] = {"walkIn", "walkOut",      "LatterGiven",   "Incircle",
                                 "updown", "upExpression", "downExpression"};

// A machine that knows every trigger of the crab. It is left disabled, so it
// never consumes a trigger: the rig reads each one off as it is raised.
engine::StateMachineDesc crab_graph() {
  engine::StateMachineDesc d;
  d.states.push_back({"idle", {}, 1});
  for (const char* t : kTriggers) {
    d.states.push_back({t, {}, 1});
    d.transitions.push_back({engine::AnimTransition::kAnyState, static_cast<int>(d.states.size()) - 1, t});
  }
  return d;
}

// Scheduled calls find the operations through the type's registration.
void register_crab() { engine::TypeRegistry::instance().add<CrabExpressions>("SelfAnimcontroller"); }

struct Fired {
  double time;
  std::string trigger;
};

class CrabRig : public ::testing::Test {
 protected:
  void SetUp() override {
    register_crab();
    reset();
  }

  // A fresh crab; the one before is destroyed so its chains draw no more numbers.
  void reset() {
    if (crab) w.destroy(&crab->object());
    engine::random().seed(kSeed);
    engine::Object* o = w.create_object("Crab");
    anim = o->add_component<engine::AnimationStateMachine>();
    anim->set_graph(crab_graph());
    anim->set_enabled(false);
    crab = o->add_component<CrabExpressions>();
    step();  // start: the controller finds its machine
    fired.clear();
  }

  void drain() {
    for (const char* t : kTriggers) {
      if (!anim->is_trigger_set(t)) continue;
      fired.push_back({w.time().time, t});
      anim->reset_trigger(t);
    }
  }
  void step() {
    w.step(kFrame);
    drain();
  }
  void run_until(double t) {
    while (w.time().time + 1e-9 < t) step();
  }
  void call(const std::string& op) {
    ASSERT_TRUE(crab->call(op)) << op;
    drain();
  }

  int count(const std::string& trigger) const {
    return static_cast<int>(
        std::count_if(fired.begin(), fired.end(), [&](const Fired& f) { return f.trigger == trigger; }));
  }
  // Whether `trigger` fired at nominal time t: the call that led to it was
  // made up to a frame late, and it runs in the first frame at or past its due time.
  bool fired_at(const std::string& trigger, double t) const {
    return std::any_of(fired.begin(), fired.end(), [&](const Fired& f) {
      return f.trigger == trigger && f.time >= t - 1e-6 && f.time <= t + 2 * kFrame + 1e-6;
    });
  }
  std::string log() const {
    std::string s;
    for (const auto& f : fired) s += f.trigger + "@" + std::to_string(f.time) + " ";
    return s;
  }

  engine::World w;
  engine::AnimationStateMachine* anim = nullptr;
  CrabExpressions* crab = nullptr;
  std::vector<Fired> fired;
};

// The same draws the controller makes, from a generator seeded alike.
struct Draws {
  engine::Random r{kSeed};
  float speed() { return r.range_float(0.5f, 1.0f); }
  float delay() { return r.range_float(0.2f, 0.5f); }
};

struct ScriptCase {
  const char* name;
  std::vector<std::pair<double, std::string>> calls;  // (time, operation), in time order
  // Expected firings as (trigger, nominal time); times may use the seeded draws.
  std::vector<std::pair<std::string, double>> (*expected)(Draws&);
  std::vector<std::pair<std::string, int>> counts;  // exact number of firings
};

TEST_F(CrabRig, ChainsAndCancellations) {
  const ScriptCase cases[] = {
      {"Incircle, then LatterGiven within 0.5 s: updown and its downExpression still fire",
       {{0.0, "Incircle"}, {0.2, "LatterGiven"}},
       [](Draws&) {
         return std::vector<std::pair<std::string, double>>{
             {"Incircle", 0.0}, {"LatterGiven", 0.2}, {"updown", 0.5}, {"downExpression", 0.8}};
       },
       {{"Incircle", 1}, {"LatterGiven", 1}, {"updown", 1}, {"downExpression", 1}}},
      {"LatterGiven twice within 0.3 s: both first-time calls run, each with its own upExpression",
       {{0.0, "LatterGiven"}, {0.1, "LatterGiven"}},
       [](Draws& d) {
         d.speed();
         float d1 = d.delay();
         d.speed();
         float d2 = d.delay();
         return std::vector<std::pair<std::string, double>>{
             {"LatterGiven", 0.0}, {"LatterGiven", 0.1}, {"upExpression", 0.3 + d1}, {"upExpression", 0.4 + d2}};
       },
       {{"LatterGiven", 2}, {"upExpression", 2}}},
      {"WalkInAnim right after upExpressionFistTime: the pending upExpression never fires",
       {{0.0, "upExpressionFistTime"}, {0.0, "WalkInAnim"}},
       [](Draws&) {
         return std::vector<std::pair<std::string, double>>{{"walkIn", 0.0}};
       },
       {{"walkIn", 1}, {"upExpression", 0}}},
      {"WalkOutAnim cancels the pending upExpression too",
       {{0.0, "upExpressionFistTime"}, {0.1, "WalkOutAnim"}},
       [](Draws&) {
         return std::vector<std::pair<std::string, double>>{{"walkOut", 0.1}};
       },
       {{"walkOut", 1}, {"upExpression", 0}}},
      {"arrival: upExpression after the drawn delay",
       {{0.0, "upExpressionFistTime"}},
       [](Draws& d) {
         d.speed();
         return std::vector<std::pair<std::string, double>>{{"upExpression", d.delay()}};
       },
       {{"upExpression", 1}}},
      {"piece placed: Incircle, updown 0.5 s later, downExpression 0.3 s after that",
       {{0.0, "Incircle"}},
       [](Draws&) {
         return std::vector<std::pair<std::string, double>>{
             {"Incircle", 0.0}, {"updown", 0.5}, {"downExpression", 0.8}};
       },
       {{"updown", 1}, {"downExpression", 1}, {"upExpression", 0}}},
      {"Incircle cancels every pending first-time call of two wrong drops",
       {{0.0, "LatterGiven"}, {0.1, "LatterGiven"}, {0.2, "Incircle"}},
       [](Draws&) {
         return std::vector<std::pair<std::string, double>>{{"updown", 0.7}, {"downExpression", 1.0}};
       },
       {{"upExpression", 0}, {"updown", 1}}},
      {"LatterGiven cancels the downExpression of an earlier updown",
       {{0.0, "updown"}, {0.1, "LatterGiven"}},
       [](Draws& d) {
         d.speed();
         return std::vector<std::pair<std::string, double>>{{"updown", 0.0}, {"upExpression", 0.4 + d.delay()}};
       },
       {{"downExpression", 0}, {"upExpression", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    double start = w.time().time;
    for (const auto& [t, op] : c.calls) {
      run_until(start + t);
      call(op);
    }
    run_until(start + 2.0);
    Draws draws;
    for (const auto& [trigger, t] : c.expected(draws))
      EXPECT_TRUE(fired_at(trigger, start + t)) << trigger << " at " << t << "; fired: " << log();
    for (const auto& [trigger, n] : c.counts) EXPECT_EQ(count(trigger), n) << trigger << "; fired: " << log();
  }
}

TEST_F(CrabRig, DownExpressionCancelsAnUpExpressionDueAfterIt) {
  // updown first (its down_expression is due at 0.3 s), then an arrival whose
  // up_expression is due later: the down expression cuts it off. The seed is
  // picked so the drawn delay is well over 0.3 s.
  std::uint64_t seed = 1;
  for (;; ++seed) {
    engine::Random r(seed);
    r.range_float(0.5f, 1.0f);
    if (r.range_float(0.2f, 0.5f) > 0.35f) break;
  }
  engine::random().seed(seed);
  call("updown");
  call("upExpressionFistTime");
  run_until(w.time().time + 1.0);
  EXPECT_EQ(count("downExpression"), 1) << log();
  EXPECT_EQ(count("upExpression"), 0) << log();
}

TEST_F(CrabRig, SpeedChangesOnlyWhereTheChainSaysSo) {
  struct Case {
    const char* op;
    bool drawn;      // a fresh random speed
    float expected;  // otherwise
  };
  constexpr float kBefore = 0.37f;
  const Case cases[] = {
      {"WalkInAnim", false, kBefore},     {"WalkOutAnim", false, kBefore},   {"upExpression", false, kBefore},
      {"downExpression", false, kBefore}, {"updown", false, kBefore},        {"LatterGiven", false, 1.0f},
      {"Incircle", false, 1.0f},          {"upExpressionFistTime", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    reset();
    anim->set_speed(kBefore);
    call(c.op);
    if (c.drawn) {
      Draws d;
      EXPECT_FLOAT_EQ(anim->speed(), d.speed());
    } else {
      EXPECT_FLOAT_EQ(anim->speed(), c.expected);
    }
  }
}

TEST_F(CrabRig, RandomSpeedLastsThroughTheChainsThatDoNotResetIt) {
  call("upExpressionFistTime");
  float drawn = anim->speed();
  Draws d;
  ASSERT_FLOAT_EQ(drawn, d.speed());
  // The scheduled up_expression, a walk-out and a lift reaction with its
  // down_expression all leave the drawn speed alone.
  run_until(w.time().time + 0.6);
  call("WalkOutAnim");
  call("updown");
  run_until(w.time().time + 0.5);
  ASSERT_EQ(count("downExpression"), 1) << log();
  EXPECT_FLOAT_EQ(anim->speed(), drawn);
  // The wrong-drop reaction puts it back to 1, until its own first-time call draws again.
  call("LatterGiven");
  EXPECT_FLOAT_EQ(anim->speed(), 1.0f);
  run_until(w.time().time + 0.35);
  d.delay();
  EXPECT_FLOAT_EQ(anim->speed(), d.speed());
}

TEST(CrabExpressionsLifecycle, BeforeStartOrWithoutAMachineNothingIsDriven) {
  register_crab();
  engine::World w;
  engine::Object* with = w.create_object("Crab");
  auto* anim = with->add_component<engine::AnimationStateMachine>();
  anim->set_graph(crab_graph());
  anim->set_enabled(false);
  auto* early = with->add_component<CrabExpressions>();
  // Not started yet: there is no machine to drive, but the follow-up is scheduled.
  early->in_circle();
  EXPECT_FALSE(anim->is_trigger_set("Incircle"));
  EXPECT_TRUE(early->is_invoking("updown"));

  auto* bare = w.create_object("Bare")->add_component<CrabExpressions>();
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  for (const char* op : {"WalkInAnim", "WalkOutAnim", "upExpressionFistTime", "upExpression", "downExpression",
                         "LatterGiven", "Incircle", "updown"})
    bare->call(op);
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  EXPECT_EQ(bare->anim(), nullptr);
  // The started controller with a machine drives it from then on.
  EXPECT_TRUE(anim->is_trigger_set("updown"));
}

}  // namespace
}  // namespace game
