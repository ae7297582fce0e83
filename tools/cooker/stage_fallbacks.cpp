// Stages written in other folders replace these: until they exist the
// cooker still builds and cooks everything else.
#include "tools/cooker/stages.h"

namespace cooker {

__attribute__((weak)) std::vector<CookedAsset> cook_voices(const CookContext&) { return {}; }
__attribute__((weak)) std::vector<CookedAsset> cook_sounds(const CookContext&) { return {}; }
__attribute__((weak)) std::vector<CookedAsset> cook_animations(const CookContext&) { return {}; }
__attribute__((weak)) std::vector<CookedAsset> cook_scenes(const CookContext&) { return {}; }

}  // namespace cooker
