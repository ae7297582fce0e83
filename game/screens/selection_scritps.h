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

class SelectionScritps : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<SelectionScritps>& t);

  engine::AssetRef<engine::AudioClip> playenglish;
  engine::AssetRef<engine::AudioClip> playarabic;

  void start() override;

  // Both clips, English first, whatever language the menu shows; the Arabic
  // one starts when the English one has had its length.
  engine::Sequence VoiceSequence();
  // The back button.
  void Mainmanu();
};

}  // namespace game
