#include "game/screens/letter_button.h"

#include <array>
#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/screens/loading_panel.h"
#include "game/state/game_state.h"
#include "game/state/progress.h"

namespace game {

void LetterButton::describe(engine::TypeBuilder<LetterButton>& t) {
  t.field("mybutton", &LetterButton::my_button)
      .field("dotTransform", &LetterButton::dot_transform)
      .field("clickIndux", &LetterButton::letter_number)
      .field("letterName", &LetterButton::letter_name)
      .operation("mybuttonCaller", &LetterButton::my_button_caller)
      .operation("BackToOrigionalSCale", &LetterButton::back_to_original_scale);
}

void LetterButton::start() {
  light_marks();
  if (engine::Button* button = my_button.get()) {
    engine::Ref<LetterButton> self(this);
    button->add_click_handler([self] {
      if (LetterButton* b = self.get()) b->my_button_caller();
    });
  }
}

void LetterButton::light_marks() {
  // Marks are only ever shown here: one the content left visible stays so.
  std::array<bool, 4> lit = progress_marks(letter_number);
  for (std::size_t k = 0; k < lit.size(); ++k) {
    if (!lit[k] || k >= dot_transform.size()) continue;
    if (engine::Object* mark = dot_transform[k].get()) mark->set_active(true);
  }
}

void LetterButton::my_button_caller() {
  if (SoundManager* sound = SoundManager::instance.get()) {
    sound->play_selection_button_sound();
    // Her letter, named as she chooses it.
    if (!letter_name.empty()) sound->play_letter_start_sound(letter_name);
  }
  GameState* state = GameState::instance.get();
  if (!state) return;
  state->selected_letter = letter_number;
  object().set_local_scale({kPressedScale, kPressedScale, kPressedScale});
  // A second press before this fires schedules another; each opens the same scene.
  invoke("BackToOrigionalSCale", kPressSeconds);
}

void LetterButton::back_to_original_scale() {
  object().set_local_scale({1, 1, 1});
  GameState* state = GameState::instance.get();
  engine::Engine* e = engine::Engine::current();
  LoadingPanel* loader = LoadingPanel::instance.get();
  if (!state || !e || !loader) return;
  // With puzzles 1 and 2 both crossed out the letter starts in the scene of puzzles 3 and 4.
  int offset = state->is_first_puzzle_cross && state->is_second_puzzle_cross ? 2 : 1;
  loader->load_async(e->scenes().active_index() + offset);
}

}  // namespace game
