#pragma once
// The real game headless: an engine on the cooked catalogue (its five scenes
// and every asset), the game's types registered, and a harness to tap through
// it as a child would. Each test starts from a fresh engine and an empty
// preferences store.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/content_error.h"
#include "engine/scene/scene_list.h"
#include "game/components.h"
#include "game/screens/game_settings.h"

namespace game::testing {

// Build indices of the game's scenes.
inline constexpr int kStartup = 0;
inline constexpr int kMenu = 1;
inline constexpr int kSelection = 2;
inline constexpr int kLetterPuzzles = 3;
inline constexpr int kPicturePuzzles = 4;

class CookedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AssetStore::instance().clear();
    game::register_game_types();
    engine::AppSettings settings;
    settings.app_id = "garden.lemondrop.test";
    settings.links = {{game::kOpenUrlLink, "https://example.org/privacy"},
                      {game::kFollowUsLink, "https://example.org/"}};
    settings.feedback_address = "feedback@example.org";
    game::set_app_settings(settings);
    engine::EngineOptions options;
    options.catalogue = LDG_COOKED_CATALOGUE;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    harness_ = std::make_unique<engine::Harness>(*engine_);
    ASSERT_EQ(scenes().count(), 5) << "the cooked catalogue at " << LDG_COOKED_CATALOGUE << " has no build list";
  }
  void TearDown() override {
    harness_.reset();
    engine_.reset();
    engine::AssetStore::instance().clear();
    game::reset_app_settings();
  }

  engine::Engine& eng() { return *engine_; }
  engine::Harness& h() { return *harness_; }
  engine::SceneList& scenes() { return engine_->scenes(); }
  engine::World& world() { return engine_->world(); }
  int active() { return scenes().active_index(); }

  // Loads a scene directly and runs its first frame (awake, start).
  void open(int index) {
    scenes().load(index);
    for (const engine::ContentError& e : scenes().last_errors()) ADD_FAILURE() << engine::to_string(e);
    h().frames(1);
  }

  // Runs frames until the build index `index` is active; the loading thread
  // works in real time, so the frames wait a little for it.
  bool run_until_scene(int index, int max_frames = 1200) {
    for (int i = 0; i < max_frames && active() != index; ++i) {
      h().frames(1);
      if (scenes().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (active() != index) return false;
    for (const engine::ContentError& e : scenes().last_errors()) ADD_FAILURE() << engine::to_string(e);
    h().frames(1);  // the new scene's starts
    return true;
  }

  engine::Object* find(const std::string& path) { return h().find(path); }

  template <class T>
  T* component(const std::string& path) {
    engine::Object* o = find(path);
    return o ? o->get_component<T>() : nullptr;
  }

  // Every live object of the scene named `name`, roots and children alike.
  std::vector<engine::Object*> objects_named(const std::string& name) {
    std::vector<engine::Object*> out;
    std::vector<engine::Object*> todo = world().roots();
    while (!todo.empty()) {
      engine::Object* o = todo.back();
      todo.pop_back();
      if (o->destroyed()) continue;
      if (o->name() == name) out.push_back(o);
      for (engine::Object* c : o->children()) todo.push_back(c);
    }
    return out;
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Harness> harness_;
};

}  // namespace game::testing
