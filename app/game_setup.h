#pragma once
// Makes the engine the options ask for and starts the first scene: the
// cooked catalogue's build list, or the built-in demo when there is none.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/engine.h"

namespace app {

struct GameSetup {
  std::unique_ptr<engine::Engine> engine;
  std::string error;  // a problem with the flags (--scene, --catalogue); engine is null
};

// `options` are resolved. Seeds the generator, loads the catalogue, starts
// the scene. `audio` and `links` null: the headless ones.
GameSetup start_game(const Options& options, engine::Vec2 screen_size,
                     std::unique_ptr<engine::AudioBackend> audio = nullptr,
                     std::unique_ptr<engine::LinkOpener> links = nullptr);

}  // namespace app
