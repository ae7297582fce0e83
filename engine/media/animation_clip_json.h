#pragma once
// Reading animation clips from JSON (the form is in ANIMATION_FORMAT.md) and
// the catalogue loader of kind "animation".
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/media/animation_clip.h"

namespace engine {

// Fills `clip` from `j`. A wrong track or key is skipped and described in
// `problems`; false only when `j` is not a clip at all.
bool parse_animation_clip(const nlohmann::json& j, AnimationClip& clip, std::vector<std::string>& problems);

// Reads the entry's file; nothing (and a warning in the log) when it cannot.
// Safe off the main thread.
std::unique_ptr<Asset> load_animation_asset(const AssetEntry& entry);
void register_animation_loader();

}  // namespace engine
