#pragma once
// Sound clips from the catalogue: the file is decoded by the mixer when it
// first plays, so loading only takes the file and the cooked length.
#include <memory>

#include "engine/core/asset.h"

namespace engine {

// A clip for an entry of kind "clip"; nothing when the entry has no file.
std::unique_ptr<Asset> load_clip_asset(const AssetEntry& entry);
void register_clip_loader();

}  // namespace engine
