// The run state: one instance for the whole run, kept across scene loads.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/state/game_manager.h"

namespace game {
namespace {

// Runs an engine with three code scenes and checks which GameManager is live after each load.
// Scenes are loaded by their order of registration: 0 builds a plain manager, 1 builds one with
// other values, 2 builds nothing. The tests load a scene, usually step one frame, and then compare
// the static Instance with the pointer they took earlier. That pointer stays usable across loads
// because the first manager outlives the scene that made it.
class GameStateAcrossScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().add_code_scene("Startup", [](engine::World& w) {
      w.create_object("GameManager")->add_component<GameManager>();
    });
    // A later scene carrying its own copy, with other values filled in.
    engine.scenes().add_code_scene("Menu", [](engine::World& w) {
      auto* copy = w.create_object("GameManagerCopy")->add_component<GameManager>();
      // These three values differ from the defaults, so a later check can tell whether the copy's
      // data reached the kept instance.
      copy->LatterClickIndux = 99;
      copy->SfxSoundLevel = 0.1f;
      copy->isThirdPuzzleCross = true;
    });
    engine.scenes().add_code_scene("Empty", [](engine::World&) {});
  }

  // Walks every component in the world and skips those marked destroyed, so a duplicate that has
  // given way is not counted even if it is still listed.
  int live_game_states() {
    int n = 0;
    for (engine::Component* c : engine.world().all_components())
      if (dynamic_cast<GameManager*>(c) && !c->destroyed()) ++n;
    return n;
  }

  engine::Engine engine;
};

TEST_F(GameStateAcrossScenes, StartsFromTheDefaults) {
  engine.scenes().load(0);
  engine.step();
  GameManager* state = GameManager::Instance.get();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->LatterClickIndux, 0);
  EXPECT_EQ(state->CrossCount, 0);
  EXPECT_FALSE(state->isFirstPuzzleCross || state->isSecondPuzzleCross || state->isThirdPuzzleCross ||
               state->isFouthPuzzleCross);
  EXPECT_EQ(state->is_old_position, (engine::Vec3{0, 0, 0}));
}

TEST_F(GameStateAcrossScenes, SurvivesLoadsAndKeepsItsValues) {
  engine.scenes().load(0);
  engine.step();
  GameManager* first = GameManager::Instance.get();
  ASSERT_NE(first, nullptr);
  first->LatterClickIndux = 7;
  first->CrossCount = 1;
  first->isSecondPuzzleCross = true;
  first->is_old_position = {3, -2, 0};

  // Scene 2 shows that the manager survives where nothing rebuilds it; scene 0 builds a rival that
  // has to give way; the last 2 repeats the check after that clash.
  for (int scene : {2, 0, 2}) {
    engine.scenes().load(scene);
    engine.step();
    EXPECT_EQ(GameManager::Instance.get(), first) << "after loading " << scene;
  }
  EXPECT_EQ(first->LatterClickIndux, 7);
  EXPECT_EQ(first->CrossCount, 1);
  EXPECT_TRUE(first->isSecondPuzzleCross);
  EXPECT_EQ(first->is_old_position, (engine::Vec3{3, -2, 0}));
  EXPECT_EQ(live_game_states(), 1);
}

TEST_F(GameStateAcrossScenes, ASecondCopyDestroysItselfAndTheFirstKeepsItsValues) {
  engine.scenes().load(0);
  engine.step();
  GameManager* first = GameManager::Instance.get();
  ASSERT_NE(first, nullptr);
  first->LatterClickIndux = 4;

  engine.scenes().load(1);
  // At once, before any frame runs.
  EXPECT_EQ(engine.world().find_by_path("GameManagerCopy"), nullptr);
  EXPECT_EQ(GameManager::Instance.get(), first);
  EXPECT_EQ(live_game_states(), 1);
  engine.step();
  EXPECT_EQ(first->LatterClickIndux, 4);
  // 1.0 is the first manager's untouched level; 0.1 here would mean the copy had overwritten it.
  EXPECT_FLOAT_EQ(first->SfxSoundLevel, 1.0f);
  EXPECT_FALSE(first->isThirdPuzzleCross);
}

TEST_F(GameStateAcrossScenes, TheFirstOneMetIsTheOneKept) {
  // Starting straight in the scene with the copy makes that copy the live one.
  engine.scenes().load(1);
  engine.step();
  GameManager* live = GameManager::Instance.get();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->LatterClickIndux, 99);
  engine.scenes().load(0);
  engine.step();
  EXPECT_EQ(GameManager::Instance.get(), live);
  // The live manager sits on the object named GameManagerCopy, so finding nothing under this name
  // proves that scene 0's newcomer is gone.
  EXPECT_EQ(engine.world().find_by_path("GameManager"), nullptr);
  EXPECT_EQ(live_game_states(), 1);
}

TEST(GameStateInstance, AStaleInstanceFromAnEndedRunDoesNotBlockANewOne) {
  {
    // The inner scope ends this engine before the second one exists. Instance is static and
    // outlives both, so it must read null by then or the new manager would take itself for a
    // duplicate.
    engine::Engine first_run;
    first_run.world().create_object("GameManager")->add_component<GameManager>();
    ASSERT_NE(GameManager::Instance.get(), nullptr);
  }
  EXPECT_EQ(GameManager::Instance.get(), nullptr);
  engine::Engine second_run;
  auto* state = second_run.world().create_object("GameManager")->add_component<GameManager>();
  EXPECT_EQ(GameManager::Instance.get(), state);
}

}  // namespace
}  // namespace game
