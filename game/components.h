#pragma once
// Registers every game component type with the content loader, so scenes
// and templates can name them and fill their fields.
#include <string_view>

namespace game {

// The owner the registry marks the game's types with.
inline constexpr std::string_view kGameTypesOwner = "game";

void register_game_types();

}  // namespace game
