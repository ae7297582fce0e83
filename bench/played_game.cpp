#include "bench/played_game.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/game_setup.h"
#include "engine/core/asset.h"
#include "engine/scene/scene_list.h"
#include "game/screens/splash.h"

namespace bench {

namespace {

std::string g_catalogue;
std::unique_ptr<PlayedGame> g_game;

[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "logic_bench: %s\n", message.c_str());
  std::exit(1);
}

std::string make_data_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ldg-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) die("cannot make a preferences folder under " + pattern);
  return pattern;
}

// Frames enough for the whole play of a letter many times over.
constexpr int kMaxFrames = 100000;

}  // namespace

void set_catalogue(std::string path) { g_catalogue = std::move(path); }
const std::string& catalogue() { return g_catalogue; }

PlayedGame& PlayedGame::at(const std::string& phase) {
  if (!g_game || g_game->phase() != phase) {
    end();
    g_game.reset(new PlayedGame(phase));
  }
  return *g_game;
}

void PlayedGame::end() { g_game.reset(); }

PlayedGame::PlayedGame(std::string phase) : phase_(std::move(phase)), data_dir_(make_data_dir()) {
  engine::AssetStore::instance().clear();
  app::Options o;
  o.mode = app::RunMode::Headless;
  o.catalogue = g_catalogue;
  o.data = data_dir_;
  o.seed = 7;
  o.size = engine::Vec2{1920, 1080};
  app::GameSetup setup = app::start_game(o, *o.size);
  if (!setup.engine) die(setup.error);
  engine_ = std::move(setup.engine);
  play_to_phase();
}

PlayedGame::~PlayedGame() {
  play_.reset();  // its coroutine holds references into the world
  engine_.reset();
  engine::AssetStore::instance().clear();
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

void PlayedGame::play_to_phase() {
  if (phase_ == "startup") {
    engine_->step();
    scene_ = engine_->scenes().active_name();
    // The splash would hand over to the menu after a few seconds; held
    // here, the scene's own frames are what gets measured.
    for (engine::Component* c : engine_->world().all_components())
      if (auto* splash = dynamic_cast<game::Splash*>(c)) splash->cancel_invoke("loadGame");
    return;
  }
  game::autoplay::PlayPlan plan;
  plan.kind = game::autoplay::PlayPlan::Kind::Letter;
  plan.letter = 1;
  plan.dwell_frames = 1;
  play_ = std::make_unique<game::autoplay::ScriptedPlay>(*engine_, plan);
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    play_->before_frame();
    if (play_->done()) break;
    engine_->step();
    if (play_->phase() == phase_) {
      // Left here: no more input, so the screen stays as it is.
      scene_ = engine_->scenes().active_name();
      return;
    }
    // Scene loads run on their own thread in real time.
    if (engine_->scenes().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  die("the scripted play never reached '" + phase_ + "'" + (play_->error().empty() ? "" : ": " + play_->error()));
}

void PlayedGame::check_still_there() const {
  if (engine_->scenes().active_name() != scene_)
    die("the game left '" + scene_ + "' by itself during '" + phase_ + "'");
}

}  // namespace bench
