#pragma once
// A parallax of two repeating background layers: each fixed step slides
// each layer's texture sideways at its own speed. The offsets only grow (or
// shrink); the textures repeat, so they are never wrapped.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class BackgroundScroller : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<BackgroundScroller>& t);

  engine::Ref<engine::Image> mountains_2;
  engine::Ref<engine::Image> forest_2;
  // Texture widths per second; negative scrolls the other way, 0 stops.
  float mountains_factor = 0;
  float forest_factor = 0;

  void fixed_update() override;
};

}  // namespace game
