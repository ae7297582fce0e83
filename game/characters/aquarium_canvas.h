#pragma once
// Two lists of sprites for the aquarium's pictures, filled in content.
// Nothing reads them in code.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class AquariumCanvas : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<AquariumCanvas>& t);

  std::vector<engine::AssetRef<engine::Sprite>> sprite_hold;
  std::vector<engine::AssetRef<engine::Sprite>> sprite_hold_back;
};

}  // namespace game
