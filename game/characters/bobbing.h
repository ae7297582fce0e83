#pragma once
// Bobs a creature up and down around the height it started at. The phase
// is the game time itself, so every creature in the game bobs together
// whenever it appeared; x and z stay free for others to move.
#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Bobbing : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<Bobbing>& t);

  float amplitude = 0;  // half the height of the bobbing, world units
  float store_pos = 0;  // world y at start: the centre of the bobbing

  void start() override;
  void update() override;
};

}  // namespace game
