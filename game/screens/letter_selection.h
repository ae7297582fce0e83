#pragma once
// The letter selection screen: speaks its English and then its Arabic voice
// clip when it starts, and its back button returns to the main menu.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/media/audio_clip.h"
#include "engine/sequence/sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LetterSelection : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<LetterSelection>& t);

  engine::AssetRef<engine::AudioClip> play_english;
  engine::AssetRef<engine::AudioClip> play_arabic;

  void start() override;

  // Both clips, English first, whatever language the menu shows; the Arabic
  // one starts when the English one has had its length.
  engine::Sequence voice_sequence();
  // The back button.
  void main_menu();
};

}  // namespace game
