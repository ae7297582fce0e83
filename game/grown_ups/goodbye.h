#pragma once
// The calm goodbye of the gentle stop, on each puzzle scene: while the
// child plays it counts the time into the run's GentleStop and notes the
// day as played; at the end of a puzzle (`at_puzzle_end`, called once the
// puzzle's close is over) it shows the crabs waving and a few calm words in
// the chosen language, then goes back to the menu. A reward card still open
// is left to be closed first.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/audio_clip.h"
#include "engine/sequence/sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Goodbye : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;
  static void describe(engine::TypeBuilder<Goodbye>& t);
  inline static engine::Ref<Goodbye> instance;

  engine::ObjectRef panel;    // hidden until the goodbye
  engine::ObjectRef english;  // the words, one per language
  engine::ObjectRef arabic;
  std::vector<engine::ObjectRef> crabs;  // they wave
  Clip voice_en;
  Clip voice_ar;

  // How long the goodbye stays before the menu comes back.
  static constexpr float kStaySeconds = 4.0f;
  static constexpr float kWaveEvery = 1.2f;

  // True when the goodbye began (the caller then goes no further).
  static bool at_puzzle_end();
  bool saying() const { return saying_; }

  void awake() override;
  void start() override;
  void update() override;

 private:
  engine::Sequence say_goodbye();
  void wave();

  bool saying_ = false;
};

}  // namespace game
