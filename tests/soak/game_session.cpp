/*
 * Runs the game on one engine at a time and decides at which frame each scene load may finish.
 * launch fills the asset store, from a snapshot or by letting the engine read the catalogue, and
 * shuts the gate that the preload hook passes through. step counts down the frames of a pending
 * load and opens the gate just before the engine step that can activate it. The asset store is a
 * single shared instance that CatalogueSnapshot::read also clears, so a snapshot must not be read
 * while a session is running.
 */
#include "tests/soak/game_session.h"

#include "engine/core/asset.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_list.h"
#include "game/components.h"
#include "game/screens/game_settings.h"

namespace game::soak {

std::shared_ptr<const CatalogueSnapshot> CatalogueSnapshot::read(const std::string& catalogue) {
  engine::AssetStore& store = engine::AssetStore::instance();
  store.clear();
  auto snapshot = std::make_shared<CatalogueSnapshot>();
  snapshot->scenes = engine::load_catalogue(catalogue).scenes;
  snapshot->root = store.root();
  // Copied out before the store is cleared below.
  for (const auto& [id, entry] : store.entries()) snapshot->entries.push_back(entry);
  store.clear();
  return snapshot;
}

GameSession::GameSession(std::string catalogue, std::filesystem::path prefs_folder)
    : catalogue_(std::move(catalogue)), prefs_folder_(std::move(prefs_folder)) {}

GameSession::~GameSession() { shut_down(); }

void GameSession::shut_down() {
  // Lets the destructor follow an explicit shut_down, or a launch come first, with nothing to do.
  if (!engine_) return;
  // A loading thread waiting at the gate must be let go before the scene
  // list joins it.
  gate_->open();
  engine_.reset();
  held_load_.reset();
  engine::AssetStore::instance().clear();
}

void GameSession::launch(std::uint64_t seed, int scene) {
  shut_down();
  engine::AssetStore::instance().clear();
  game::register_game_types();
  const std::filesystem::path settings = std::filesystem::path(catalogue_).parent_path() / "settings.json";
  // With an error code, a failed lookup counts as no settings file instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(settings, ec)) {
    game::set_app_settings(engine::load_app_settings(settings, engine::log()));
  } else {
    game::set_app_settings({});
  }
  // Seeded before the engine is built, so draws made during start-up repeat too.
  engine::random().seed(seed);

  engine::EngineOptions options;
  options.preferences_folder = prefs_folder_.string();
  if (snapshot_) {
    engine::AssetStore& store = engine::AssetStore::instance();
    store.set_root(snapshot_->root);
    for (const engine::AssetEntry& e : snapshot_->entries) store.add_entry(e);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    for (const engine::SceneFile& s : snapshot_->scenes) engine_->scenes().add_file_scene(s.name, s.file);
  } else {
    options.catalogue = catalogue_;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }
  // A weak pointer, so the hook does not keep the gate alive after the session.
  std::weak_ptr<test_support::LoadGate> gate = gate_;
  engine_->scenes().set_preload_hook([gate](const std::string&) {
    if (auto g = gate.lock()) g->pass();
  });
  gate_->shut();
  held_load_.reset();
  hold_left_ = 0;
  const int before = engine_->world().current_scene();
  engine_->scenes().load(scene);
  scene_changed_ = engine_->world().current_scene() != before;
}

void GameSession::step(float seconds) {
  engine::SceneList& scenes = engine_->scenes();
  std::shared_ptr<engine::SceneLoad> pending = scenes.pending();
  // By owner, not address: a new load may be made where a finished one was.
  if (pending && held_load_.lock() != pending) {
    held_load_ = pending;
    // Fixed when the load is first seen; a later set_next_hold applies to the next load.
    hold_left_ = next_hold_;
    ++loads_started_;
  }
  // With a hold of 3, the steps that see 3, 2 and 1 keep the gate shut and the fourth opens it. A
  // hold of 0 finishes the load in the step that first sees it.
  if (pending && hold_left_-- <= 0) {
    // Finished now, the load activates at this frame's scene switch.
    gate_->open();
    pending->wait_until_read();
    // Shut again only after the read is over, so that the next load is held in its turn.
    gate_->shut();
  }
  const int before = engine_->world().current_scene();
  engine_->step(seconds);
  scene_changed_ = engine_->world().current_scene() != before;
}

}  // namespace game::soak
