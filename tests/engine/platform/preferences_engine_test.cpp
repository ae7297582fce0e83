// How the engine drives the preferences store: one write at the end of each
// frame that changed something, and a last one when the engine shuts down.
// The writes run behind the frame; a check of the disk first waits for those
// handed over so far.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::read_text;
using test_support::TempFolder;
using Values = std::map<std::string, int>;

class EnginePrefs : public ::testing::Test {
 protected:
  EnginePrefs() {
    EngineOptions options;
    options.preferences_folder = dir.path().string();
    engine = std::make_unique<Engine>(std::move(options));
  }

  Values on_disk() const {
    if (engine) engine->prefs().wait_for_writes();
    const fs::path file = dir.path() / Preferences::file_name;
    if (!fs::exists(file)) return {};
    nlohmann::json doc = nlohmann::json::parse(read_text(file), nullptr, false);
    EXPECT_TRUE(doc.is_object()) << read_text(file);
    return doc.is_object() ? doc.get<Values>() : Values{};
  }

  TempFolder dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(EnginePrefs, ChangesMadeDuringAFrameAreOnDiskWhenItEnds) {
  Preferences& prefs = engine->prefs();
  int frame = 0;
  engine->world().add_hook(FramePhase::Update, [&] {
    ++frame;
    if (frame == 2) {
      // Erasing all progress, as the game does it.
      for (int family = 1; family <= 4; ++family)
        for (int ordinal = 0; ordinal <= 29; ++ordinal)
          prefs.set_int("AlphabetProgress" + std::to_string(family) + std::to_string(ordinal), family);
    }
  });
  engine->step();
  EXPECT_EQ(on_disk(), Values{});
  engine->step();
  EXPECT_EQ(on_disk().size(), 120u);
  EXPECT_EQ(on_disk(), prefs.snapshot());

  // A change made between frames waits for the next frame's end.
  prefs.set_int("Language", 1);
  EXPECT_FALSE(on_disk().count("Language"));
  engine->step();
  EXPECT_EQ(on_disk()["Language"], 1);
}

// The scene that an asynchronous load activates runs its first callbacks at
// the frame's last phase; what they change is written in that same frame.
TEST_F(EnginePrefs, ChangesMadeWhileASceneIsActivatedAreWrittenInThatFrame) {
  const int scene = engine->scenes().add_code_scene("saver", [this](World&) { engine->prefs().set_int("arrived", 1); });
  ASSERT_NE(engine->scenes().load_async(scene), nullptr);
  for (int frame = 0; frame < 600 && engine->scenes().active_index() != scene; ++frame) engine->step();
  ASSERT_EQ(engine->scenes().active_index(), scene);
  EXPECT_EQ(on_disk(), (Values{{"arrived", 1}}));
}

// Like a game component that saves where the child was when its scene goes away.
class SavesWhenDestroyed : public Component {
 public:
  void on_destroy() override { Engine::current()->prefs().set_int("last scene", 3); }
};

TEST_F(EnginePrefs, ShuttingDownSavesWhatTheLastFrameDidNotReach) {
  engine->world().create_object("keeper")->add_component<SavesWhenDestroyed>();
  engine->step();
  engine->prefs().set_int("rated", 1);
  EXPECT_EQ(on_disk(), Values{});
  engine.reset();
  EXPECT_EQ(on_disk(), (Values{{"last scene", 3}, {"rated", 1}}));
}

// Quitting right after frames that changed something, without waiting for
// their writes: the last frame's state is on disk once the engine is gone.
TEST_F(EnginePrefs, QuittingWaitsForTheWritesOfTheLastFrames) {
  int frame = 0;
  engine->world().add_hook(FramePhase::Update, [&] {
    ++frame;
    engine->prefs().set_int("frame", frame);
    engine->prefs().set_int("AlphabetProgress1" + std::to_string(frame % 28), frame % 4);
  });
  for (int i = 0; i < 40; ++i) engine->step();
  const Values last = engine->prefs().snapshot();
  engine.reset();
  EXPECT_EQ(on_disk(), last);
  EXPECT_EQ(on_disk()["frame"], 40);
}

}  // namespace
}  // namespace engine
