#pragma once
// One letter button of the selection screen: lights the letter's progress
// marks from the saved progress, and on a press stores the letter in the
// game state, shrinks the button for a moment and opens the first puzzle
// scene that is not crossed out.
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/audio_clip.h"
#include "engine/ui/button.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LetterButton : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<LetterButton>& t);

  static constexpr float kPressedScale = 0.9f;
  static constexpr float kPressSeconds = 0.2f;

  engine::Ref<engine::Button> my_button;
  std::vector<engine::ObjectRef> dot_transform;     // marks of puzzles 1..4, shown as progress is made
  std::int32_t letter_number = 0;                   // letter ordinal, 1..28
  engine::AssetRef<engine::AudioClip> letter_name;  // said as the button is pressed

  void start() override;

  void my_button_caller();        // the letter button's click, connected at start
  void back_to_original_scale();  // scheduled 0.2 s after a press

 private:
  void light_marks();
};

}  // namespace game
