// The run state: one instance for the whole run, kept across scene loads.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/state/game_state.h"

namespace game {
namespace {

// Checks that one GameState stays live while scenes come and go, using an engine that each test
// gets fresh from the fixture. SetUp registers the scenes and a test picks them by index: 0 has a
// default state, 1 a state with altered values, 2 none. After a load the tests compare the static
// instance, its values and the number of live states with what was there before. Whichever scene
// is loaded first decides which state is kept.
class GameStateAcrossScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration order fixes the indices passed to load(), so inserting a scene ahead of another
    // would shift what the tests load.
    engine.scenes().add_code_scene(
        "Startup", [](engine::World& w) { w.create_object("GameManager")->add_component<GameState>(); });
    // A later scene carrying its own copy, with other values filled in.
    engine.scenes().add_code_scene("Menu", [](engine::World& w) {
      auto* copy = w.create_object("GameManagerCopy")->add_component<GameState>();
      copy->selected_letter = 99;
      copy->effects_sound_level = 0.1f;
      copy->is_third_puzzle_cross = true;
    });
    engine.scenes().add_code_scene("Empty", [](engine::World&) {});
  }

  // Counts through the component list rather than through GameState::instance, which could show
  // one state while a second was still alive.
  int live_game_states() {
    int n = 0;
    for (engine::Component* c : engine.world().all_components())
      if (dynamic_cast<GameState*>(c) && !c->destroyed()) ++n;
    return n;
  }

  engine::Engine engine;
};

TEST_F(GameStateAcrossScenes, StartsFromTheDefaults) {
  engine.scenes().load(0);
  engine.step();
  GameState* state = GameState::instance.get();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->selected_letter, 0);
  EXPECT_EQ(state->cross_count, 0);
  EXPECT_FALSE(state->is_first_puzzle_cross || state->is_second_puzzle_cross || state->is_third_puzzle_cross ||
               state->is_fourth_puzzle_cross);
  EXPECT_EQ(state->is_old_position, (engine::Vec3{0, 0, 0}));
}

TEST_F(GameStateAcrossScenes, SurvivesLoadsAndKeepsItsValues) {
  engine.scenes().load(0);
  engine.step();
  GameState* first = GameState::instance.get();
  ASSERT_NE(first, nullptr);
  // Each value set here differs from its default, so a state rebuilt by a later load would be
  // noticed even if its address happened to match.
  first->selected_letter = 7;
  first->cross_count = 1;
  first->is_second_puzzle_cross = true;
  first->is_old_position = {3, -2, 0};

  // The middle load of scene 0 creates a second state beside the kept one; the empty scenes around
  // it offer no replacement if the kept one were lost.
  for (int scene : {2, 0, 2}) {
    engine.scenes().load(scene);
    engine.step();
    EXPECT_EQ(GameState::instance.get(), first) << "after loading " << scene;
  }
  EXPECT_EQ(first->selected_letter, 7);
  EXPECT_EQ(first->cross_count, 1);
  EXPECT_TRUE(first->is_second_puzzle_cross);
  EXPECT_EQ(first->is_old_position, (engine::Vec3{3, -2, 0}));
  EXPECT_EQ(live_game_states(), 1);
}

TEST_F(GameStateAcrossScenes, ASecondCopyDestroysItselfAndTheFirstKeepsItsValues) {
  engine.scenes().load(0);
  engine.step();
  GameState* first = GameState::instance.get();
  ASSERT_NE(first, nullptr);
  first->selected_letter = 4;

  engine.scenes().load(1);
  // At once, before any frame runs.
  EXPECT_EQ(engine.world().find_by_path("GameManagerCopy"), nullptr);
  // Checked before the step as well, because the duplicate must be gone as soon as load() returns,
  // without waiting for a frame.
  EXPECT_EQ(GameState::instance.get(), first);
  EXPECT_EQ(live_game_states(), 1);
  engine.step();
  EXPECT_EQ(first->selected_letter, 4);
  EXPECT_FLOAT_EQ(first->effects_sound_level, 1.0f);
  EXPECT_FALSE(first->is_third_puzzle_cross);
}

TEST_F(GameStateAcrossScenes, TheFirstOneMetIsTheOneKept) {
  // Starting straight in the scene with the copy makes that copy the live one.
  engine.scenes().load(1);
  engine.step();
  GameState* live = GameState::instance.get();
  ASSERT_NE(live, nullptr);
  // 99 is the value written by scene 1's builder, so this state came from there and not from the
  // defaults.
  EXPECT_EQ(live->selected_letter, 99);
  engine.scenes().load(0);
  engine.step();
  EXPECT_EQ(GameState::instance.get(), live);
  EXPECT_EQ(engine.world().find_by_path("GameManager"), nullptr);
  EXPECT_EQ(live_game_states(), 1);
}

TEST(GameStateInstance, AStaleInstanceFromAnEndedRunDoesNotBlockANewOne) {
  {
    engine::Engine first_run;
    first_run.world().create_object("GameManager")->add_component<GameState>();
    ASSERT_NE(GameState::instance.get(), nullptr);
  }
  // Once the first engine is gone, the static handle reads null instead of pointing at the dead
  // state.
  EXPECT_EQ(GameState::instance.get(), nullptr);
  engine::Engine second_run;
  auto* state = second_run.world().create_object("GameManager")->add_component<GameState>();
  // No scene is loaded and no frame is run here: adding the component is enough for it to become
  // the instance.
  EXPECT_EQ(GameState::instance.get(), state);
}

}  // namespace
}  // namespace game
