// The scene loader: the panel at a request, the delayed start, the bar and
// the rounded percentage while a load runs, and the moves between scenes
// that go through it.
#include "game/screens/loading_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/scene/scene_load.h"
#include "game/screens/letter_button.h"
#include "game/screens/letter_selection.h"
#include "game/screens/main_menu.h"
#include "tests/game/screens/screens_rig.h"
#include "tests/support/load_gate.h"

namespace game {
namespace {

using screens_testing::kFrame;
using screens_testing::ScreensRig;

// Halves such as 44.5 are exact in a float, so these really are ties: 44.5 goes down to 44 and
// 45.5 up to 46. The values a hundredth to either side show that only true ties get this
// treatment.
TEST(LoaderPercent, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    float value;
    int expected;
  };
  const Case cases[] = {
      {44.5f, 44},  {45.5f, 46},  {0.5f, 0},    {1.5f, 2}, {2.5f, 2},     {99.5f, 100},
      {44.49f, 44}, {44.51f, 45}, {45.49f, 45}, {0.0f, 0}, {100.0f, 100}, {12.0f, 12},
  };
  for (const Case& c : cases) EXPECT_EQ(round_half_to_even(c.value), c.expected) << c.value;
}

// The fill is progress divided by 0.9 and held within 0 to 1, so 0.45 gives 0.5 and "50%", while
// 0.95 stops at 1 and -0.2 at 0.
TEST(LoaderPercent, ProgressGivesFillAndText) {
  struct Case {
    float progress;
    float fill;
    const char* text;
  };
  // Loading reports up to 0.9; the last tenth is the activation.
  const Case cases[] = {
      {0.0f, 0.0f, "0%"},      {0.45f, 0.5f, "50%"},    {0.9f, 1.0f, "100%"},  {1.0f, 1.0f, "100%"},
      {0.3f, 1.0f / 3, "33%"}, {0.1f, 1.0f / 9, "11%"}, {0.95f, 1.0f, "100%"}, {-0.2f, 0.0f, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    const float fill = loading_fill(c.progress);
    EXPECT_NEAR(fill, c.fill, 1e-6f);
    EXPECT_EQ(percent_text(loading_percent(fill)), c.text);
  }
  // Fills whose percentage is an exact half.
  EXPECT_EQ(loading_percent(0.125f), 12);
  // 37.5 goes up to 38 while 12.5 above goes down to 12, as both take the even neighbour. Rounding
  // halves up would give 13 for the first.
  EXPECT_EQ(loading_percent(0.375f), 38);
}

TEST(Loader, RequestShowsThePanelAtZeroAndStartsTheLoadAfterAPause) {
  ScreensRig rig;
  rig.boot();
  rig.open(1);
  // This pointer belongs to scene 1 and must not be used after the switch; the checks on the new
  // scene ask the rig for its loader again.
  LoadingPanel* loader = rig.loader();
  ASSERT_NE(loader, nullptr);
  ASSERT_FALSE(rig.panel()->active_self());

  loader->load_async(2);
  EXPECT_EQ(loader->load_index, 2);
  EXPECT_TRUE(rig.panel()->active_self());
  EXPECT_EQ(rig.percent()->text, "0%");
  // The bar keeps its authored fill until the load has started.
  EXPECT_FLOAT_EQ(rig.bar()->fill_amount, 0.25f);
  EXPECT_FALSE(loader->is_loading_start);

  // Still waiting at 0.25 seconds and switched by 0.35, so the pause may be tuned only within that
  // window without changing this test.
  rig.h().seconds(0.25f);
  EXPECT_FALSE(loader->is_loading_start);
  EXPECT_EQ(rig.scenes().pending(), nullptr);
  EXPECT_FLOAT_EQ(rig.bar()->fill_amount, 0.25f);
  EXPECT_EQ(rig.scenes().active_index(), 1);

  rig.h().seconds(0.1f);
  EXPECT_EQ(rig.scenes().active_index(), 2);
  EXPECT_NE(rig.world().find_by_path("InSelection"), nullptr);
  EXPECT_EQ(rig.world().find_by_path("InMenu"), nullptr);
  // The new scene's own loader has taken the place.
  ASSERT_NE(rig.loader(), nullptr);
  EXPECT_FALSE(rig.panel()->active_self());
}

TEST(Loader, EachFrameFollowsTheProgressOfTheLoad) {
  ScreensRig rig;
  rig.boot();
  rig.open(1);
  LoadingPanel* loader = rig.loader();
  ASSERT_NE(loader, nullptr);
  // A load that never activates by itself, so the test sets its progress.
  auto op = std::make_shared<engine::SceneLoad>(2, "Selection");
  // Setting the operation and the flag by hand stands in for load_async and its pause; from here
  // the loader just follows this object on each step.
  loader->loading_operation = op;
  loader->is_loading_start = true;

  struct Step {
    float progress;  // reported progress only rises; 1 means done
    float fill;
    const char* text;
  };
  const Step steps[] = {{0.0f, 0.0f, "0%"},      {0.1f, 1.0f / 9, "11%"}, {0.45f, 0.5f, "50%"},
                        {0.6f, 2.0f / 3, "67%"}, {0.9f, 1.0f, "100%"},    {1.0f, 1.0f, "100%"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.progress);
    if (s.progress >= 1.0f) {
      // The finished state is entered through mark_done() and not through a reported value of 1.
      op->mark_done();
    } else {
      op->report_progress(s.progress);
    }
    rig.engine().step();
    EXPECT_NEAR(rig.bar()->fill_amount, s.fill, 1e-6f);
    EXPECT_EQ(rig.percent()->text, s.text);
  }
}

// The duplicate is added through the hook for scene 1, next to the rig's own loader. Afterwards
// the survivor must be the one at "Loader", so which of the two goes is checked as well as how
// many remain.
TEST(Loader, SecondCopyInTheSameSceneRemovesItself) {
  ScreensRig rig;
  rig.extra[1] = [](engine::World& w) { w.create_object("SecondLoader")->add_component<LoadingPanel>(); };
  rig.boot();
  rig.open(1);
  EXPECT_EQ(rig.world().find_by_path("SecondLoader"), nullptr);
  ASSERT_NE(rig.loader(), nullptr);
  EXPECT_EQ(&rig.loader()->object(), rig.world().find_by_path("Loader"));
}

TEST(Loader, SecondRequestBeforeTheStartLoadsTheLatestIndex) {
  ScreensRig rig;
  rig.boot();
  rig.open(1);
  rig.loader()->load_async(2);
  // A tenth of a second is well inside the pause, so the first request has not started loading
  // when the second replaces its index.
  rig.h().seconds(0.1f);
  rig.loader()->load_async(4);
  rig.h().seconds(0.5f);
  EXPECT_EQ(rig.scenes().active_index(), 4);
}

// Owns a fresh folder under the system's temporary directory and removes it with its contents on
// destruction, so a test that returns early leaves nothing behind.
class TempSceneFolder {
 public:
  TempSceneFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ldg-loader-XXXXXX").string();
    // mkdtemp writes the generated name over the X characters in place, which is why it gets the
    // string's own buffer and pattern is read only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempSceneFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string write(const std::string& name, const std::string& text) const {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path_ / name) << text;
    return (path_ / name).string();
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(Loader, RealBackgroundLoadMovesTheBarAndTextUntilTheSceneReplacesIt) {
  TempSceneFolder folder;
  engine::AssetStore& store = engine::AssetStore::instance();
  // The asset store is shared by the whole process, so its root is put back even when an ASSERT
  // leaves the test early. Being declared after folder, this runs before the folder is deleted.
  struct RestoreRoot {
    std::string root;
    ~RestoreRoot() { engine::AssetStore::instance().set_root(root); }
  } restore{store.root()};
  store.set_root(folder.path());
  for (const char* id : {"loadertest/a", "loadertest/b", "loadertest/c"})
    store.add_entry({id, "sprite", std::string(id) + ".png", 4, 4});
  const std::string scene_file = folder.write("far.json", R"({"objects": [
    {"name": "FarRoot", "components": [{"type": "Image", "fields": {"sprite": "loadertest/a"}}],
     "children": [{"name": "B", "components": [{"type": "Image", "fields": {"sprite": "loadertest/b"}}]},
                  {"name": "C", "components": [{"type": "Image", "fields": {"sprite": "loadertest/c"}}]}]}]})");

  test_support::LoadGate gate;
  ScreensRig rig;
  // Locals are destroyed in reverse order, so this one goes before the rig, while the gate and the
  // rig both still exist. Moving it above the rig would let the rig go first, with a load possibly
  // still held at the gate.
  test_support::OpenOnExit opener{gate};
  const int far = rig.scenes().add_file_scene("Far", scene_file);
  rig.boot();
  rig.open(1);
  // The hook stops the background load at the gate for each asset, which lets the test look at the
  // progress between one asset and the next.
  rig.scenes().set_preload_hook([&gate](const std::string&) { gate.pass(); });
  // What each frame draws, read just before the frame's scene switch.
  std::vector<std::string> drawn;
  rig.world().add_hook(engine::FramePhase::Render, [&] {
    if (engine::Text* t = rig.percent()) drawn.push_back(t->text);
  });

  rig.loader()->load_async(far);
  rig.h().seconds(0.3f);
  ASSERT_TRUE(rig.loader()->is_loading_start);
  // A shared copy keeps the load usable after the scene switch has removed the loader that held
  // it.
  std::shared_ptr<engine::SceneLoad> op = rig.loader()->loading_operation;
  ASSERT_NE(op, nullptr);
  std::vector<std::string> seen;
  for (int arrivals = 1; arrivals <= 3; ++arrivals) {
    // Waiting first makes sure the load is parked at the gate, so its progress stands still while
    // the step and the comparisons below run. Only then is one asset let through.
    gate.wait_for_arrivals(arrivals);
    rig.engine().step();
    EXPECT_EQ(rig.scenes().active_index(), 1);
    EXPECT_EQ(rig.percent()->text, percent_text(loading_percent(loading_fill(op->progress()))));
    EXPECT_NEAR(rig.bar()->fill_amount, loading_fill(op->progress()), 1e-6f);
    seen.push_back(rig.percent()->text);
    gate.let_one_through();
  }
  EXPECT_EQ(seen.front(), "11%");  // the file is read, no asset yet
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);

  // Once reading is finished, a single step must both draw the full bar and switch scenes.
  // Clearing drawn first ties the last text to that step.
  op->wait_until_read();
  drawn.clear();
  rig.engine().step();
  // The last frame of the old scene shows the full bar; then the new scene is there.
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), "100%");
  EXPECT_EQ(rig.scenes().active_index(), far);
  EXPECT_NE(rig.world().find_by_path("FarRoot/C"), nullptr);
  EXPECT_EQ(rig.world().find_by_path("InMenu"), nullptr);
}

// Every move out of the menu and the selection screen goes through the
// scene's loader to the scene the build order puts there.
TEST(SceneMoves, MenuAndSelectionMoveByTheirOffsets) {
  // The offsets show in the numbers: play goes from 1 to 2 and back goes from 2 to 1. A letter
  // goes from 2 to 3, or to 4 when puzzles 1 and 2 are both crossed out; one of them alone changes
  // nothing.
  struct Case {
    const char* name;
    int from;
    bool first_crossed, second_crossed;
    std::function<void(ScreensRig&)> press;
    int expected;
  };
  auto menu_play = [](ScreensRig& rig) { rig.component<MainMenu>("Menu")->game_play_load(); };
  auto selection_back = [](ScreensRig& rig) { rig.component<LetterSelection>("Selection")->main_menu(); };
  auto letter = [](ScreensRig& rig) { rig.component<LetterButton>("Letter")->my_button_caller(); };
  const Case cases[] = {
      {"play", 1, false, false, menu_play, 2},
      {"selection back", 2, false, false, selection_back, 1},
      {"letter, nothing crossed", 2, false, false, letter, 3},
      {"letter, puzzle 1 crossed", 2, true, false, letter, 3},
      {"letter, puzzle 2 crossed", 2, false, true, letter, 3},
      {"letter, puzzles 1 and 2 crossed", 2, true, true, letter, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensRig rig;
    rig.extra[1] = [](engine::World& w) { w.create_object("Menu")->add_component<MainMenu>(); };
    rig.extra[2] = [](engine::World& w) {
      w.create_object("Selection")->add_component<LetterSelection>();
      w.create_object("Letter")->add_component<LetterButton>()->letter_number = 5;
    };
    rig.boot();
    // The flags go into the game state made by boot() and must be set before the letter is
    // pressed, as they choose its target.
    GameState::instance.get()->is_first_puzzle_cross = c.first_crossed;
    GameState::instance.get()->is_second_puzzle_cross = c.second_crossed;
    rig.open(c.from);
    c.press(rig);
    // At 0.25 seconds the old scene must still be active with the panel over it; 0.75 seconds in
    // total is enough for the move.
    rig.h().seconds(0.25f);
    EXPECT_EQ(rig.scenes().active_index(), c.from);
    EXPECT_TRUE(rig.panel()->active_self());
    rig.h().seconds(0.5f);
    EXPECT_EQ(rig.scenes().active_index(), c.expected);
  }
}

}  // namespace
}  // namespace game
