#pragma once
// The game's component types as the cooker knows them. The cooker does not
// link the game, so that editing the game cooks nothing again: it reads the
// game's types from content/game_types.json (names, fields with their kinds,
// operations) and registers stand-ins from it, and the scenes and boards are
// checked against those field by field. A test of the game keeps the file
// equal to the game's registry (tests/game/game_types_test.cpp).
#include <filesystem>

namespace cooker {

inline constexpr const char* kGameTypesFile = "game_types.json";

// Registers the stand-ins described in `content_dir`; throws a CookError when
// the description is wrong. Without one, nothing is registered and content
// naming a game type does not load.
void register_game_types(const std::filesystem::path& content_dir);

}  // namespace cooker
