#pragma once
// Makes the engine the options ask for and starts the first scene: the
// cooked catalogue's build list, or the built-in demo when there is none.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/engine.h"

namespace engine {

struct GameSetup {
  std::unique_ptr<Engine> engine;
  std::string error;  // a problem with the flags (--scene, --catalogue); engine is null
};

// `options` are resolved. Seeds the generator, loads the catalogue, starts
// the scene. `audio` and `links` null: the headless ones.
GameSetup start_game(const Options& options, Vec2 screen_size, std::unique_ptr<AudioBackend> audio = nullptr,
                     std::unique_ptr<LinkOpener> links = nullptr);

}  // namespace engine
