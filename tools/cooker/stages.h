#pragma once
// The cooking stages, run in this order by the cooker's main. Each throws a
// CookError for a content problem it cannot cook around.
#include <vector>

#include "tools/cooker/cook_context.h"

namespace cooker {

std::vector<CookedAsset> cook_svg_art(const CookContext& ctx);     // content/art/**/*.svg → sprites
std::vector<CookedAsset> cook_letter_art(const CookContext& ctx);  // letters from the Arabic fonts
std::vector<CookedAsset> cook_pictures(const CookContext& ctx);    // animals and pictures from the emoji font
std::vector<CookedAsset> cook_voices(const CookContext& ctx);      // spoken clips, English and Arabic
std::vector<CookedAsset> cook_sounds(const CookContext& ctx);      // effects and music loops
std::vector<CookedAsset> cook_animations(const CookContext& ctx);  // animation clips and state machines
std::vector<CookedAsset> cook_boards(const CookContext& ctx);      // the per-letter board templates
std::vector<CookedAsset> cook_tracing(const CookContext& ctx);     // letter forms to trace, from content/strokes.tsv
std::vector<CookedAsset> cook_scenes(const CookContext& ctx);      // content/scenes/*.json expanded and checked

}  // namespace cooker
