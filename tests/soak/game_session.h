#pragma once
// The real cooked game, headless, started the way the app starts it: the
// game's types, the settings cooked beside the catalogue, an engine on the
// catalogue with a preferences folder that outlives a relaunch, and the
// start-up scene. Scene loads still run on their loading thread, but the
// session holds each one at a gate for a number of frames it is told, then
// lets it finish before the next frame: runs repeat frame for frame and
// never wait on the clock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/engine.h"
#include "engine/scene/catalogue.h"
#include "engine/scene/scene_load.h"
#include "tests/support/load_gate.h"

namespace game::soak {

// A catalogue's asset entries and build list, read once, for runs that
// start many engines on one catalogue: refilling the asset store from it is
// what reading the catalogue does, without parsing it again.
struct CatalogueSnapshot {
  std::string root;
  std::vector<engine::AssetEntry> entries;
  std::vector<engine::SceneFile> scenes;

  static std::shared_ptr<const CatalogueSnapshot> read(const std::string& catalogue);
};

class GameSession {
 public:
  // `catalogue`: the cooked catalogue.json; `prefs_folder`: where the
  // preferences file lives (kept across relaunches).
  GameSession(std::string catalogue, std::filesystem::path prefs_folder);
  // Launches fill the asset store from `snapshot` (of the same catalogue) instead.
  void use_snapshot(std::shared_ptr<const CatalogueSnapshot> snapshot) { snapshot_ = std::move(snapshot); }
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // A fresh engine (the old one is shut down first, saving its
  // preferences) with the engine's random generator seeded; then the
  // build-list scene `scene` is loaded at once, as the app does.
  void launch(std::uint64_t seed, int scene = 0);
  bool running() const { return engine_ != nullptr; }
  engine::Engine& engine() { return *engine_; }

  // One frame of `seconds`. A load the game asked for is held for
  // `hold_frames` frames (set per load by the caller through
  // set_next_hold), then finishes before the frame that activates it.
  void step(float seconds);
  void set_next_hold(int frames) { next_hold_ = frames; }
  // True on the frame a scene became active (by a load of any kind).
  bool scene_changed() const { return scene_changed_; }
  int loads_started() const { return loads_started_; }

  void shut_down();

 private:
  std::string catalogue_;
  std::filesystem::path prefs_folder_;
  std::shared_ptr<const CatalogueSnapshot> snapshot_;
  std::shared_ptr<test_support::LoadGate> gate_ = std::make_shared<test_support::LoadGate>();
  std::unique_ptr<engine::Engine> engine_;
  std::weak_ptr<engine::SceneLoad> held_load_;  // the pending load being held
  int hold_left_ = 0;
  int next_hold_ = 0;
  bool scene_changed_ = false;
  int loads_started_ = 0;
};

}  // namespace game::soak
