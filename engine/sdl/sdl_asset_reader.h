#pragma once
// Makes the engine read the game's own files through SDL's file abstraction,
// which also reaches into an Android app package.
namespace engine {

void install_sdl_asset_reader();

}  // namespace engine
