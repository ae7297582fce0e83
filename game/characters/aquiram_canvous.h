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

class AquiramCanvous : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<AquiramCanvous>& t);

  std::vector<engine::AssetRef<engine::Sprite>> spriteHold;
  std::vector<engine::AssetRef<engine::Sprite>> spriteHoldBack;
};

}  // namespace game
