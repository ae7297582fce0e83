#pragma once
// PLACEHOLDER until the puzzle scenes (build indices 3 and 4) land: a plain
// screen that shows which letter was chosen on the selection screen, with a
// button back to the selection through the scene's loader. It keeps the
// scene flow playable end to end; the real scene controllers replace it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PlaceholderPuzzle : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PlaceholderPuzzle>& t);

  // Per letter, entry ordinal - 1: its picture and its name.
  std::vector<engine::AssetRef<engine::Sprite>> letter_sprites;
  std::vector<std::string> letter_names;
  engine::Ref<engine::Image> letter_image;
  engine::Ref<engine::Text> letter_label;
  // The selection screen relative to this scene, as the puzzle scenes move
  // there: -1 from puzzles 1 and 2, -2 from puzzles 3 and 4.
  std::int32_t selection_offset = -1;

  // What the label says for a letter ordinal (0 or out of range: none chosen).
  std::string label_for(int ordinal) const;

  void start() override;
  void BackToSelection();
};

}  // namespace game
