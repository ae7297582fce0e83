#pragma once
// Her letter at any moment: a round button on every puzzle stage that says
// the chosen letter's name. The press also counts as a touch for the idle
// clock, like any other.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LetterNameButton : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;
  static void describe(engine::TypeBuilder<LetterNameButton>& t);

  // The names by ordinal - 1 (said by the Arabic voice in both languages).
  std::vector<Clip> names;

  // Says the selected letter's name; nothing without a letter or a clip.
  void Say();
};

}  // namespace game
