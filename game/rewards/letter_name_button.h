#pragma once
// Her letter at any moment: a round button on every puzzle stage that says
// the chosen letter's name; pressed again within a moment it says the
// letter's three short sounds. The press also counts as a touch for the idle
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
  std::vector<Clip> sounds;  // the letter with each short vowel

  static constexpr float kSecondPressSeconds = 1.5f;

  // Says the selected letter's name, or its sounds when the name was asked
  // for a moment ago; nothing without a letter or a clip.
  void Say();

 private:
  double asked_at_ = -1;
};

}  // namespace game
