#pragma once
// Registers every game component type with the content loader, so scenes
// and templates can name them and fill their fields.
namespace game {

void register_game_types();

}  // namespace game
