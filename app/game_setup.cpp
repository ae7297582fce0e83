#include "app/game_setup.h"

#include <filesystem>
#include <system_error>

#include "app/demo_scene.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/asset_files.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_list.h"
#include "engine/sdl/sdl_asset_reader.h"
#include "game/components.h"
#include "game/screens/game_settings.h"
#include "game/state/scene_needs.h"

namespace app {

GameSetup start_game(const Options& options, engine::Vec2 screen_size, std::unique_ptr<engine::AudioBackend> audio,
                     std::unique_ptr<engine::LinkOpener> links) {
  GameSetup out;
  // The game's files are read through SDL, which also reaches into a phone's app package.
  engine::install_sdl_asset_reader();
  const std::string catalogue = options.catalogue.value_or("");
  if (!catalogue.empty() && !engine::asset_file_exists(catalogue)) {
    out.error = "--catalogue: no such file '" + catalogue + "'";
    return out;
  }
  if (options.seed) engine::random().seed(*options.seed);

  engine::EngineOptions eo;
  eo.catalogue = catalogue;
  eo.preferences_folder = options.data.value_or("");
  eo.screen_size = screen_size;
  eo.audio = std::move(audio);
  eo.links = std::move(links);
  auto engine = std::make_unique<engine::Engine>(std::move(eo));
  register_demo_types();
  // Before the first scene is read: its components are named by type.
  game::register_game_types();
  // The app's identifier and links, cooked beside the catalogue; without
  // them the game falls back to the source tree's settings.
  if (!catalogue.empty()) {
    const std::filesystem::path settings = std::filesystem::path(catalogue).parent_path() / "settings.json";
    if (engine::asset_file_exists(settings.string()))
      game::set_app_settings(engine::load_app_settings(settings, engine::log()));
  }

  engine::SceneList& scenes = engine->scenes();
  scenes.set_extra_needs(game::boards_for_scene);
  if (scenes.count() == 0) {
    engine::log().info(catalogue.empty() ? "no cooked catalogue found: playing the built-in demo scene"
                                         : "the catalogue lists no scenes: playing the built-in demo scene");
    add_demo_scene(scenes);
  }
  const int index = options.scene.value_or(0);
  if (index >= scenes.count()) {
    out.error = "--scene " + std::to_string(index) + ": the build list has " + std::to_string(scenes.count()) +
                " scene(s), 0 to " + std::to_string(scenes.count() - 1);
    return out;
  }
  scenes.load(index);
  out.engine = std::move(engine);
  return out;
}

}  // namespace app
