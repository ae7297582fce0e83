/*
 * Tests SceneList, which switches a World between scenes by build index, at once with load or in
 * the background with load_async and prefetch. A background load reads the scene file, its
 * templates and its assets on its own thread; the main thread then builds the scene at the switch
 * inside World::step. Hooks, gates and the count of blob decodes let the tests see which thread
 * did the work and hold it at known points. The list keeps at most one pending load, and a newer
 * request takes its place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/world.h"
#include "engine/scene/scene_list.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/support/load_gate.h"

namespace engine {
namespace {

using scene_testing::Blob;
using scene_testing::describe;
using scene_testing::Probe;
using scene_testing::SceneFixture;

// One frame in seconds, as passed to World::step, which is also what lets a finished background
// load activate.
constexpr float kFrame = 1.0f / 60;

class SceneLoading : public SceneFixture {
 protected:
  // The play scene needs one template and three blobs, each from a different place: blobs/1 on the
  // canvas, blobs/2 on a child and blobs/3 only through the template. A reader that did not follow
  // templates would miss the last one.
  void SetUp() override {
    SceneFixture::SetUp();
    AssetStore& store = AssetStore::instance();
    // The scene files are added with relative names, so the root has to be set before a scene is
    // loaded.
    store.set_root(folder.path());
    for (const char* id : {"blobs/1", "blobs/2", "blobs/3"}) scene_testing::add_blob_entry(id);
    folder.write("scenes/menu.json", R"({"objects": [
      {"name": "MenuCanvas", "components": [{"type": "SceneTestProbe", "fields": {"count": 1}}]}]})");
    folder.write("scenes/play.json", R"({"objects": [
      {"name": "PlayCanvas", "components": [{"type": "SceneTestProbe", "fields": {"blob": "blobs/1"}}],
       "children": [
         {"template": "Boards/Panel", "name": "Board"},
         {"name": "Pieces", "components": [{"type": "SceneTestProbe", "fields": {"blob": "blobs/2", "target": "PlayCanvas/Board"}}]}]}]})");
    store.add_entry({"Boards/Panel", "template", folder.write("templates/panel.json", R"({"objects": [
      {"name": "Panel", "components": [{"type": "SceneTestProbe", "fields": {"blob": "blobs/3"}}]}]})")});
    // The decode counter is shared between tests, so it starts from zero for each one.
    scene_testing::blob_decodes() = 0;
  }

  // Menu (0) and Play (1) from files, Code (2) built by a function.
  void add_scenes(SceneList& scenes) {
    // Build indexes follow the order of these calls, and the tests rely on 0, 1 and 2.
    scenes.add_file_scene("Menu", "scenes/menu.json");
    scenes.add_file_scene("Play", "scenes/play.json");
    scenes.add_code_scene("Code", [](World& w) {
      Object* o = w.create_object("CodeRoot");
      o->add_component<Probe>()->count = 8;  // set after creation, before the batch ends
    });
  }
};

TEST_F(SceneLoading, SynchronousLoadSwitchesIndexNameAndSceneAndKeepsOnlyKeptObjects) {
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  EXPECT_EQ(scenes.count(), 3);
  // Before the first load there is no active scene, shown as index -1 with an empty name.
  EXPECT_EQ(scenes.active_index(), -1);
  EXPECT_EQ(scenes.active_name(), "");

  scenes.load(0);
  EXPECT_EQ(scenes.active_index(), 0);
  EXPECT_EQ(scenes.active_name(), "Menu");
  Object* menu = w.find_by_path("MenuCanvas");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->get_component<Probe>()->awoke);
  const int menu_scene = w.current_scene();
  EXPECT_EQ(menu->scene(), menu_scene);

  // The game's long-lived objects are kept; what the scene's code made is not.
  Object* manager = w.create_object("GameManager");
  Object* manager_child = w.create_object("Child", manager);
  manager_child->keep_across_loads();  // marks the whole tree
  // These are held as ObjectRef and not as plain pointers, because a reference reads as null once
  // its object is destroyed and can be checked after the load.
  ObjectRef made_by_code = w.create_object("Spawned");
  ObjectRef menu_ref = menu;

  scenes.load(1);
  EXPECT_EQ(scenes.active_index(), 1);
  EXPECT_EQ(scenes.active_name(), "Play");
  // Each load gives the world a new scene number, and the objects it builds carry it.
  EXPECT_NE(w.current_scene(), menu_scene);
  EXPECT_EQ(menu_ref.get(), nullptr);
  EXPECT_EQ(made_by_code.get(), nullptr);
  EXPECT_EQ(w.find_by_path("GameManager/Child"), manager_child);
  EXPECT_FALSE(manager->destroyed());
  Object* play = w.find_by_path("PlayCanvas");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->scene(), w.current_scene());
  EXPECT_EQ(w.find_by_path("PlayCanvas/Pieces")->get_component<Probe>()->target.get(), play->find("Board"));

  // Loading the same scene again builds a fresh copy.
  scenes.load(1);
  EXPECT_EQ(ObjectRef(play).get(), nullptr);
  EXPECT_NE(w.find_by_path("PlayCanvas"), nullptr);
  // A leftover canvas from the first load of Play, or the spawned object, would make this larger
  // than 2.
  EXPECT_EQ(w.roots().size(), 2u);  // the kept manager and the new canvas
  w.step(kFrame);
}

TEST_F(SceneLoading, IndexOutOfRangeDoesNothingButWarn) {
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  scenes.load(0);
  // With three scenes the valid indexes are 0 to 2, so 3 is the first one past the end.
  for (int index : {-1, 3, 100}) {
    log().take_lines();
    scenes.load(index);
    // A refused request returns null and leaves no pending load, so callers must check the pointer
    // before they wait on it.
    EXPECT_EQ(scenes.load_async(index), nullptr);
    w.step(kFrame);
    EXPECT_EQ(scenes.active_index(), 0) << index;
    EXPECT_NE(w.find_by_path("MenuCanvas"), nullptr) << index;
    EXPECT_EQ(scenes.pending(), nullptr);
    EXPECT_TRUE(logged_warning("no scene at build index " + std::to_string(index))) << index;
  }
}

TEST_F(SceneLoading, AsynchronousLoadReportsProgressOffTheMainThreadAndActivatesAtTheSceneSwitch) {
  test_support::LoadGate gate;
  World w;
  SceneList scenes(w);
  // The order of declaration matters. Locals are destroyed in reverse, so opener opens the gate
  // before the list joins its loading thread. If it stood above the list, a test that ends early
  // would wait for ever on a thread held at the gate. The gate itself comes first because the
  // thread uses it until the end.
  test_support::OpenOnExit opener{gate};
  add_scenes(scenes);
  scenes.load(0);
  scenes.set_preload_hook([&gate](const std::string&) { gate.pass(); });
  // What the frame's drawing sees: the old scene until the frame is over.
  bool drawn_with_new_scene = false;
  w.add_hook(FramePhase::Render, [&] { drawn_with_new_scene = w.find_by_path("PlayCanvas") != nullptr; });

  std::shared_ptr<SceneLoad> op = scenes.load_async(1);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(scenes.pending(), op);
  std::vector<float> seen;
  // One template and three assets; the thread waits before each.
  for (int arrivals = 1; arrivals <= 4; ++arrivals) {
    gate.wait_for_arrivals(arrivals);
    w.step(kFrame);
    seen.push_back(op->progress());
    EXPECT_FALSE(op->done());
    EXPECT_LE(op->progress(), SceneLoad::kLoadedProgress);
    EXPECT_EQ(scenes.active_index(), 0);
    EXPECT_NE(w.find_by_path("MenuCanvas"), nullptr);
    EXPECT_EQ(w.find_by_path("PlayCanvas"), nullptr);
    gate.let_one_through();
  }
  // Progress must grow with each item, and it is already above zero when the thread stops at the
  // first one.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_GT(seen.front(), 0.0f);

  // The end of reading is not the end of the load: progress stops at kLoadedProgress and done
  // stays false until the main thread has stepped a frame.
  op->wait_until_read();
  // Everything the scene refers to was decoded on the loading thread before activation.
  EXPECT_EQ(scene_testing::blob_decodes(), 3);
  EXPECT_FLOAT_EQ(op->progress(), SceneLoad::kLoadedProgress);
  EXPECT_FALSE(op->done());
  EXPECT_EQ(w.find_by_path("PlayCanvas"), nullptr);

  w.step(kFrame);
  // The Render hook ran in the same step that activated the scene and still saw the old one, so
  // the switch comes after drawing.
  EXPECT_FALSE(drawn_with_new_scene);
  EXPECT_TRUE(op->done());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(scenes.active_index(), 1);
  EXPECT_EQ(scenes.active_name(), "Play");
  EXPECT_EQ(scenes.pending(), nullptr);
  EXPECT_EQ(w.find_by_path("MenuCanvas"), nullptr);
  ASSERT_NE(w.find_by_path("PlayCanvas/Board"), nullptr);
  EXPECT_TRUE(scenes.last_errors().empty()) << describe(scenes.last_errors());
  for (const char* id : {"blobs/1", "blobs/2", "blobs/3"}) {
    Blob* b = AssetStore::instance().find<Blob>(id);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->decoded_on, std::this_thread::get_id()) << id;
  }
  // Building the scene used the blobs that were already decoded; a count above 3 would mean that
  // the main thread had done the work again.
  EXPECT_EQ(scene_testing::blob_decodes(), 3);
  w.step(kFrame);
  EXPECT_TRUE(drawn_with_new_scene);
}

// What benches compare across platforms: the loading thread's own time, from
// the request to the end of its reading, of the loads that activated.
TEST_F(SceneLoading, FinishedLoadsKeepTheirReadTimeAndSupersededOnesAreLeftOut) {
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  scenes.load(0);
  scenes.set_preload_hook([](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
  // Both requests are for the same scene, so only their order decides which one counts.
  std::shared_ptr<SceneLoad> dropped = scenes.load_async(1);
  std::shared_ptr<SceneLoad> kept = scenes.load_async(1);
  kept->wait_until_read();
  dropped->wait_until_read();
  EXPECT_TRUE(scenes.finished_loads().empty());  // nothing has activated yet
  w.step(kFrame);
  ASSERT_TRUE(kept->done());
  // The dropped load also read to its end or stopped, but it never activated and leaves no record.
  // Nor does the synchronous load of Menu above.
  ASSERT_EQ(scenes.finished_loads().size(), 1u);
  EXPECT_EQ(scenes.finished_loads()[0].scene, "Play");
  // One template and three assets, each held up 10 ms.
  EXPECT_GE(scenes.finished_loads()[0].read_seconds, 0.040);
  EXPECT_DOUBLE_EQ(scenes.finished_loads()[0].read_seconds, kept->read_seconds());
  // A code scene has nothing to read, so one step is enough without waiting, and it is still
  // recorded.
  scenes.load_async(2);
  w.step(kFrame);
  ASSERT_EQ(scenes.finished_loads().size(), 2u);
  EXPECT_EQ(scenes.finished_loads()[1].scene, "Code");
}

TEST_F(SceneLoading, LaterRequestWinsOverOneStillLoading) {
  test_support::LoadGate gate;
  World w;
  SceneList scenes(w);
  test_support::OpenOnExit opener{gate};
  add_scenes(scenes);
  scenes.load(0);
  scenes.set_preload_hook([&gate](const std::string&) { gate.pass(); });

  std::shared_ptr<SceneLoad> first = scenes.load_async(1);
  // This makes sure that the first load is really in the middle of its reading when the second
  // request comes.
  gate.wait_for_arrivals(1);
  std::shared_ptr<SceneLoad> second = scenes.load_async(2);
  EXPECT_TRUE(first->superseded());
  EXPECT_EQ(scenes.pending(), second);
  // The first thread is still held at the gate here, so the new load does not have to wait for the
  // old one to wind down.
  w.step(kFrame);
  EXPECT_TRUE(second->done());
  EXPECT_EQ(scenes.active_name(), "Code");

  // The first one's thread ends early and its scene never appears.
  gate.open();
  first->wait_until_read();
  // The superseded load checks in between items and stops, so it does not decode all three blobs.
  EXPECT_LT(scene_testing::blob_decodes(), 3);
  // A few more frames give a late activation the chance to show itself before the checks.
  for (int i = 0; i < 3; ++i) w.step(kFrame);
  EXPECT_FALSE(first->done());
  EXPECT_EQ(scenes.active_index(), 2);
  EXPECT_EQ(w.find_by_path("PlayCanvas"), nullptr);
  EXPECT_NE(w.find_by_path("CodeRoot"), nullptr);
}

TEST_F(SceneLoading, SynchronousLoadTakesThePlaceOfAPendingAsynchronousOne) {
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  scenes.load(0);
  std::shared_ptr<SceneLoad> op = scenes.load_async(1);
  scenes.load(2);
  // The pending load is given up when load is called, whether or not its thread has finished by
  // then. The steps below check that its result is not used later.
  EXPECT_TRUE(op->superseded());
  op->wait_until_read();
  w.step(kFrame);
  w.step(kFrame);
  EXPECT_FALSE(op->done());
  EXPECT_EQ(scenes.active_name(), "Code");
  EXPECT_EQ(w.find_by_path("PlayCanvas"), nullptr);
}

TEST_F(SceneLoading, CodeSceneIsBuiltAsABatchSoCreationCallbacksSeeItsSettings) {
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  scenes.load(2);
  Object* root = w.find_by_path("CodeRoot");
  ASSERT_NE(root, nullptr);
  // The builder sets count on the line that adds the component, after add_component has returned.
  // The callback sees 8 only because it is held back until the whole builder has run.
  EXPECT_EQ(root->get_component<Probe>()->count_at_awake, 8);

  // Asynchronously it has nothing to read and activates at the frame's scene switch.
  scenes.load(0);
  std::shared_ptr<SceneLoad> op = scenes.load_async(2);
  EXPECT_FALSE(op->done());
  EXPECT_EQ(w.find_by_path("CodeRoot"), nullptr);
  w.step(kFrame);
  EXPECT_TRUE(op->done());
  EXPECT_EQ(scenes.active_name(), "Code");
  EXPECT_NE(w.find_by_path("CodeRoot"), nullptr);
  EXPECT_EQ(w.find_by_path("MenuCanvas"), nullptr);
}

TEST_F(SceneLoading, BrokenSceneFileStillSwitchesAndReportsItsProblems) {
  folder.write("scenes/broken.json", "{\"objects\": [ {\"name\": \"A\" ");
  folder.write("scenes/flawed.json", R"({"objects": [
    {"name": "Fine", "components": [{"type": "SceneTestProbe", "fields": {"count": "x", "label": "kept"}}]}]})");
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  // The indexes are taken from the return values, so these scenes can follow the ones that
  // add_scenes has put in.
  const int broken = scenes.add_file_scene("Broken", "scenes/broken.json");
  const int flawed = scenes.add_file_scene("Flawed", "scenes/flawed.json");
  const int missing = scenes.add_file_scene("Missing", "scenes/none.json");
  scenes.load(0);

  for (bool async : {false, true}) {
    for (int index : {broken, missing}) {
      // Going back to Menu first means that its canvas is there to disappear, which proves that
      // the switch took place even though the new scene is empty.
      scenes.load(0);
      if (async) {
        auto op = scenes.load_async(index);
        op->wait_until_read();
        w.step(kFrame);
        EXPECT_TRUE(op->done());
      } else {
        scenes.load(index);
      }
      EXPECT_EQ(scenes.active_index(), index);
      EXPECT_EQ(w.find_by_path("MenuCanvas"), nullptr);
      // The list holds the problems of the latest load only; errors kept from earlier rounds would
      // make it grow past one.
      ASSERT_EQ(scenes.last_errors().size(), 1u) << describe(scenes.last_errors());
      EXPECT_NE(scenes.last_errors()[0].file.find("scenes/"), std::string::npos);
    }
  }
  scenes.load(flawed);
  ASSERT_EQ(scenes.last_errors().size(), 1u);
  EXPECT_EQ(scenes.last_errors()[0].object_path, "Fine");
  EXPECT_EQ(scenes.last_errors()[0].field, "SceneTestProbe.count");
  // A scene with one bad field is built with the rest of its content, unlike the broken and
  // missing files, which give nothing.
  EXPECT_EQ(w.find_by_path("Fine")->get_component<Probe>()->label, "kept");
}

TEST_F(SceneLoading, QuitOnlySetsTheFlag) {
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  scenes.load(0);
  EXPECT_FALSE(scenes.quit_requested());
  scenes.quit();
  EXPECT_TRUE(scenes.quit_requested());
  // The world still runs a frame and keeps its scene after quit; acting on the flag is left to
  // whoever reads it.
  w.step(kFrame);
  EXPECT_NE(w.find_by_path("MenuCanvas"), nullptr);
}

TEST_F(SceneLoading, WorldOutlivingTheListKeepsRunning) {
  World w;
  // The handle is declared outside the block so that it can be asked about the load after the list
  // is gone.
  std::shared_ptr<SceneLoad> op;
  {
    SceneList scenes(w);
    add_scenes(scenes);
    scenes.load(0);
    op = scenes.load_async(1);  // the list joins its thread when it goes
  }
  // No wait is needed here, because the list's destructor returned only after the thread had
  // ended.
  EXPECT_TRUE(op->read_finished());
  // Activation belongs to the list, so these steps must run without reaching back into it, and the
  // load that was read stays unused.
  w.step(kFrame);
  w.step(kFrame);
  EXPECT_FALSE(op->done());
  EXPECT_NE(w.find_by_path("MenuCanvas"), nullptr);
}

// What code instances at run time (a board picked by ordinal) is decoded with
// the scene; a finished load waits for the gate; the activation hook hears
// every asset the scene was read with.
TEST_F(SceneLoading, ExtraNeedsAreDecodedAheadAndActivationWaitsForTheGate) {
  AssetStore& store = AssetStore::instance();
  scene_testing::add_blob_entry("blobs/4");
  store.add_entry({"Boards/Picked", "template", folder.write("templates/picked.json", R"({"objects": [
      {"name": "Picked", "components": [{"type": "SceneTestProbe", "fields": {"blob": "blobs/4"}}]}]})")});
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  scenes.load(0);
  std::vector<int> asked;
  scenes.set_extra_needs([&](int index) {
    asked.push_back(index);
    // The second id is in no catalogue; it must not keep the load from finishing or from
    // activating.
    return std::vector<std::string>{"Boards/Picked", "not/in/the/catalogue"};
  });
  // The gate captures this flag by reference, so setting it later opens the gate for the next
  // step.
  bool ready = false;
  scenes.set_activation_gate([&] { return ready; });
  std::vector<std::string> heard;
  scenes.set_activation_hook([&](const std::vector<std::string>& ids) { heard = ids; });

  std::shared_ptr<SceneLoad> op = scenes.load_async(1);
  ASSERT_NE(op, nullptr);
  // The callback was asked once, for the requested index, before load_async returned.
  EXPECT_EQ(asked, std::vector<int>{1});
  op->wait_until_read();
  // Three blobs come from the play scene itself, and the fourth is reached through the picked
  // template's own field.
  EXPECT_EQ(scene_testing::blob_decodes(), 4) << "the picked board's blob is decoded too";
  for (int i = 0; i < 3; ++i) w.step(kFrame);
  EXPECT_EQ(scenes.active_index(), 0) << "the gate holds the finished load";
  EXPECT_FALSE(op->done());
  // The hook reports at activation and not when reading ends, so nothing has been heard while the
  // gate is shut.
  EXPECT_TRUE(heard.empty());
  ready = true;
  w.step(kFrame);
  EXPECT_TRUE(op->done());
  EXPECT_EQ(scenes.active_index(), 1);
  for (const char* id : {"blobs/1", "blobs/2", "blobs/3", "blobs/4"})
    EXPECT_NE(std::find(heard.begin(), heard.end(), id), heard.end()) << id;
  EXPECT_NE(store.find<Blob>("blobs/4")->decoded_on, std::this_thread::get_id());
  // Instanced later by code, the board needs nothing from the main thread.
  EXPECT_EQ(scene_testing::blob_decodes(), 4);
}

// A synchronous load the code knows is coming (the splash's) reads and
// decodes ahead; the load itself then only builds, at the moment it is asked.
TEST_F(SceneLoading, APrefetchedSceneLoadsSynchronouslyFromWhatItsThreadRead) {
  World w;
  SceneList scenes(w);
  add_scenes(scenes);
  scenes.load(0);
  std::vector<std::string> heard;
  scenes.set_activation_hook([&](const std::vector<std::string>& ids) { heard = ids; });
  scenes.prefetch(1);
  // An ordinary load_async could activate within these frames; a prefetch waits for load to ask
  // for it.
  for (int i = 0; i < 3; ++i) w.step(kFrame);
  EXPECT_EQ(scenes.active_index(), 0) << "a prefetch changes nothing by itself";
  ASSERT_NE(scenes.prefetched(), nullptr);
  scenes.prefetched()->wait_until_read();
  // A prefetch is kept apart from pending, so code that watches pending does not take it for a
  // scene change under way.
  EXPECT_EQ(scenes.pending(), nullptr);
  scenes.load(1);
  EXPECT_EQ(scenes.active_index(), 1);
  ASSERT_NE(w.find_by_path("PlayCanvas/Board"), nullptr);
  EXPECT_TRUE(scenes.last_errors().empty()) << describe(scenes.last_errors());
  // The count stays at 3 after the load, so load built from what the prefetch had decoded.
  EXPECT_EQ(scene_testing::blob_decodes(), 3);
  for (const char* id : {"blobs/1", "blobs/2", "blobs/3"}) {
    EXPECT_NE(AssetStore::instance().find<Blob>(id)->decoded_on, std::this_thread::get_id()) << id;
    EXPECT_NE(std::find(heard.begin(), heard.end(), id), heard.end()) << id;
  }
  // Another load drops a prefetch: the scene asked for is the one built.
  scenes.prefetch(0);
  scenes.load(2);
  EXPECT_EQ(scenes.active_name(), "Code");
  // Menu was the scene whose prefetch was dropped, and it can still be loaded in the usual way
  // afterwards.
  scenes.load(0);
  EXPECT_EQ(scenes.active_name(), "Menu");
  EXPECT_NE(w.find_by_path("MenuCanvas"), nullptr);
}

// The main thread never waits for a prefetch: one still reading when its
// load comes is dropped and the scene is read there and then.
TEST_F(SceneLoading, ALoadDoesNotWaitForAPrefetchStillReading) {
  test_support::LoadGate gate;
  World w;
  SceneList scenes(w);
  // As in the other gated tests, this must stand below the list, so that the held thread is let go
  // before the list joins it.
  test_support::OpenOnExit opener{gate};
  add_scenes(scenes);
  scenes.load(0);
  scenes.set_preload_hook([&gate](const std::string&) { gate.pass(); });
  scenes.prefetch(1);
  gate.wait_for_arrivals(1);  // the loading thread is held
  // The gate is still shut, so a load that waited for the prefetch would never return. It must
  // also read the scene without being held at the gate itself.
  scenes.load(1);
  EXPECT_EQ(scenes.active_index(), 1);
  EXPECT_EQ(scenes.prefetched(), nullptr);
  EXPECT_NE(w.find_by_path("PlayCanvas/Board"), nullptr);
  EXPECT_TRUE(scenes.last_errors().empty()) << describe(scenes.last_errors());
}

}  // namespace
}  // namespace engine
