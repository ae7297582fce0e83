#pragma once
// Checks an expanded scene the way the game will read it: the engine's
// content loader builds it in a world of its own, against the assets of the
// cooked tree, and every content error it reports stops the cook.
//
// The game's component types are the stand-ins registered from their
// description (tools/cooker/game_types.h): their fields and operations are
// checked by name and kind, and the game's scene tests load every cooked
// scene with the real types.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"

namespace cooker {

// The assets of a cooked tree by the ids the catalogue gives them: sprites,
// clips, animations, state machines and templates, found by their files.
std::vector<engine::AssetEntry> cooked_assets(const std::filesystem::path& out_dir);

struct SceneCheck {
  std::filesystem::path out_dir;           // the cooked tree (templates are read from it)
  std::vector<engine::AssetEntry> assets;  // known ids
};

// Throws CookError naming `file` with the problems found (all of them, one a line).
void check_scene(const nlohmann::json& document, const std::string& file, const SceneCheck& check);

}  // namespace cooker
