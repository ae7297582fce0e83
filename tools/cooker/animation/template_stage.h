#pragma once
// Scene-object templates: content/templates/<path>.json is checked and copied
// to templates/<path>.json, with <path> as its id, since the game loads a
// template by its resource path ("Crab", "AnimalPrefabs/AlphabetPiecepanal7").
#include <vector>

#include "tools/cooker/cook_context.h"

namespace cooker {

std::vector<CookedAsset> cook_templates(const CookContext& ctx);

}  // namespace cooker
