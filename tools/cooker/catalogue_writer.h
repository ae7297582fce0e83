#pragma once
// Writing catalogue.json: every cooked asset and the scene build list.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/cooker/cook_context.h"

namespace cooker {

// The scene build list from content/scenes/build_list.json: either a list of
// {"name", "file"} or an object holding one under "scenes". An empty list when
// the file does not exist; a CookError naming the file when it is malformed.
nlohmann::json read_build_list(const std::filesystem::path& content_dir);

// Assets in the order given; a second entry with an id already written is a
// CookError (two stages making one asset is a cooker fault worth stopping for).
void write_catalogue(const std::filesystem::path& file, const std::vector<CookedAsset>& assets,
                     const nlohmann::json& scenes);

// Files under `out_dir` ('/'-separated, relative) that nothing the game opens
// names: not an asset's file, not a scene of the build list, not the catalogue
// or the settings beside it. They would only make the shipped game bigger.
std::vector<std::string> unlisted_files(const std::filesystem::path& out_dir, const std::vector<CookedAsset>& assets,
                                        const nlohmann::json& scenes);

}  // namespace cooker
