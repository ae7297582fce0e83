// The cooked scenes load cleanly, and the game plays through them the way a
// child taps: start-up, menu, letter selection, a puzzle scene and back.
#include <gtest/gtest.h>

#include <string>

#include "engine/media/audio_channel.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/screens/loading_panel.h"
#include "game/state/game_state.h"
#include "tests/game/grown_ups/answer_gate.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

// Runs the cooked scenes through the CookedGame fixture in three ways: each listed scene is opened
// alone and checked for warnings and long-lived objects, the start-up scene is checked for the
// order of its sound channels, and two play-throughs tap their way from scene to scene. The
// play-throughs wait with run_until_scene after a tap that changes scene, because the next path
// belongs to the scene that follows. GameState and SoundManager are reached through their static
// instance, and the first play-through keeps the start-up pointers to show that later scenes do
// not replace them.
class SceneContent : public CookedGame, public ::testing::WithParamInterface<int> {};

TEST_P(SceneContent, LoadsCleanlyWithTheLongLivedObjectsAndAHiddenLoader) {
  // Empties the log, so that the lines taken after opening belong to this scene and not to the
  // fixture's set-up.
  engine::log().take_lines();
  open(GetParam());
  // Warnings raised in the first two frames count too, not just those of the load itself.
  h().frames(2);
  for (const engine::LogLine& line : engine::log().take_lines())
    EXPECT_NE(line.level, engine::LogLevel::warning) << line.text;

  EXPECT_NE(GameState::instance.get(), nullptr);
  EXPECT_NE(SoundManager::instance.get(), nullptr);
  LoadingPanel* loader = LoadingPanel::instance.get();
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(loader->loading_panel.get(), nullptr);
  EXPECT_FALSE(loader->loading_panel.get()->active_self());
  EXPECT_NE(loader->loading_bar.get(), nullptr);
  EXPECT_NE(loader->text.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SceneBuildList, SceneContent,
                         ::testing::Values(kStartup, kMenu, kSelection, kLetterPuzzles, kPicturePuzzles));

using SceneSoundManager = CookedGame;

// The switches rely on the layout: effects on the manager's own object, the
// two loops the last two children.
TEST_F(SceneSoundManager, ChannelsAreLaidOutWithTheTwoLoopsLast) {
  open(kStartup);
  SoundManager* sm = SoundManager::instance.get();
  ASSERT_NE(sm, nullptr);
  EXPECT_NE(sm->own_channel(), nullptr);
  std::vector<engine::Object*> children = sm->object().children();
  // Asserted rather than expected, because the indexes 0 to 5 are read below.
  ASSERT_EQ(children.size(), 6u);
  for (engine::Object* c : children) EXPECT_NE(c->get_component<engine::AudioChannel>(), nullptr) << c->name();
  EXPECT_EQ(&sm->bubble_background_loopable.get()->object(), children[4]);
  EXPECT_EQ(&sm->sea_background_loopable.get()->object(), children[5]);
  // Only the loops have a fixed place, at 4 and 5; these four may sit in any order at indexes 0 to
  // 3.
  for (const auto* ref :
       {&sm->letter_name_source, &sm->celebration_audio_source, &sm->object_name, &sm->in_game_loop_audio_source}) {
    ASSERT_NE(ref->get(), nullptr);
    engine::Object* o = &ref->get()->object();
    EXPECT_TRUE(o == children[0] || o == children[1] || o == children[2] || o == children[3]) << o->name();
  }
  EXPECT_NE(sm->button_click_sound.get(), nullptr);
  EXPECT_NE(sm->play_selection_sound.get(), nullptr);
  EXPECT_NE(sm->swipe_button_sound.get(), nullptr);
}

using SceneFlow = CookedGame;

TEST_F(SceneFlow, StartupMenuSelectionPuzzleAndBackKeepOneGameStateThroughout) {
  open(kStartup);
  GameState* state = GameState::instance.get();
  SoundManager* sound = SoundManager::instance.get();
  ASSERT_NE(state, nullptr);
  ASSERT_NE(sound, nullptr);

  // Not named "Splash": the splash plays out, then the menu comes without the loading panel.
  h().seconds(3.5f);
  EXPECT_EQ(active(), kStartup);
  EXPECT_FALSE(find("Canvas/Loader/Panel")->active_self());
  ASSERT_TRUE(run_until_scene(kMenu, 60));
  EXPECT_EQ(GameState::instance.get(), state);
  EXPECT_EQ(SoundManager::instance.get(), sound);
  // The pointer comparison shows that the instance is unchanged; the count by name shows that no
  // second object was left beside it.
  EXPECT_EQ(objects_named("GameManager").size(), 1u);
  EXPECT_EQ(objects_named("SoundManager").size(), 1u);

  ASSERT_TRUE(h().tap("Canvas/Play"));
  // The panel is up as soon as the tap returns, before the scene has changed.
  EXPECT_TRUE(find("Canvas/Loader/Panel")->active_self());
  ASSERT_TRUE(run_until_scene(kSelection));

  ASSERT_TRUE(h().tap("Canvas/Strip/Content/Page1/Letter5"));
  ASSERT_TRUE(run_until_scene(kLetterPuzzles));
  // The choice has to outlive the scene change: the Letter5 button stored 5, and the puzzle board
  // holds the piece panel whose name ends in the same number.
  EXPECT_EQ(state->selected_letter, 5);
  EXPECT_NE(find("Canvas/Board/AlphabetPiecepanal5"), nullptr);

  ASSERT_TRUE(h().tap("Canvas/Back"));
  ASSERT_TRUE(run_until_scene(kSelection));
  EXPECT_EQ(GameState::instance.get(), state);
  // Going back leaves the last chosen letter in place; nothing resets it to its starting value.
  EXPECT_EQ(state->selected_letter, 5);
  EXPECT_EQ(objects_named("GameManager").size(), 1u);
}

// Crossing out puzzles 1 and 2 sends a letter straight to the scene of
// puzzles 3 and 4, which goes back two scenes to the selection.
TEST_F(SceneFlow, WithTheFirstTwoPuzzlesCrossedOutALetterOpensThePicturePuzzles) {
  open(kMenu);
  ASSERT_TRUE(h().tap("Canvas/SettingsButton"));
  ASSERT_TRUE(h().tap("Canvas/Settings/Puzzles/Puzzle1"));
  // The gate asks once for each puzzle, so it is answered after both taps; one answer does not
  // cover the second.
  ASSERT_TRUE(answer_gate(h()));
  ASSERT_TRUE(h().tap("Canvas/Settings/Puzzles/Puzzle2"));
  ASSERT_TRUE(answer_gate(h()));
  EXPECT_TRUE(find("Canvas/Settings/Puzzles/Puzzle1/Cross")->active_self());
  EXPECT_TRUE(find("Canvas/Settings/Puzzles/Puzzle2/Cross")->active_self());
  ASSERT_TRUE(h().tap("Canvas/Settings/Close"));
  ASSERT_TRUE(h().tap("Canvas/Play"));
  ASSERT_TRUE(run_until_scene(kSelection));

  ASSERT_TRUE(h().tap("Canvas/Strip/Content/Page1/Letter3"));
  ASSERT_TRUE(run_until_scene(kPicturePuzzles));
  EXPECT_NE(find("Canvas/Board/AlphabetPiecepanal3"), nullptr);

  ASSERT_TRUE(h().tap("Canvas/Back"));
  ASSERT_TRUE(run_until_scene(kSelection));
}

}  // namespace
}  // namespace game::testing
