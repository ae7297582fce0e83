#include "game/screens/button_click.h"

#include <array>
#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/screens/loading.h"
#include "game/state/game_manager.h"
#include "game/state/progress.h"

namespace game {

void ButtonClick::describe(engine::TypeBuilder<ButtonClick>& t) {
  t.field("mybutton", &ButtonClick::mybutton)
      .field("dotTransform", &ButtonClick::dotTransform)
      .field("clickIndux", &ButtonClick::clickIndux)
      .operation("mybuttonCaller", &ButtonClick::mybuttonCaller)
      .operation("BackToOrigionalSCale", &ButtonClick::BackToOrigionalSCale);
}

void ButtonClick::start() {
  light_marks();
  if (engine::Button* button = mybutton.get()) {
    engine::Ref<ButtonClick> self(this);
    button->add_click_handler([self] {
      if (ButtonClick* b = self.get()) b->mybuttonCaller();
    });
  }
}

void ButtonClick::light_marks() {
  // Marks are only ever shown here: one the content left visible stays so.
  std::array<bool, 4> lit = progress_marks(clickIndux);
  for (std::size_t k = 0; k < lit.size(); ++k) {
    if (!lit[k] || k >= dotTransform.size()) continue;
    if (engine::Object* mark = dotTransform[k].get()) mark->set_active(true);
  }
}

void ButtonClick::mybuttonCaller() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySelectionbtnSound();
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  state->LatterClickIndux = clickIndux;
  object().set_local_scale({kPressedScale, kPressedScale, kPressedScale});
  // A second press before this fires schedules another; each opens the same scene.
  invoke("BackToOrigionalSCale", kPressSeconds);
}

void ButtonClick::BackToOrigionalSCale() {
  object().set_local_scale({1, 1, 1});
  GameManager* state = GameManager::Instance.get();
  engine::Engine* e = engine::Engine::current();
  loading* loader = loading::Instance.get();
  if (!state || !e || !loader) return;
  // With puzzles 1 and 2 both crossed out the letter starts in the scene of puzzles 3 and 4.
  int offset = state->isFirstPuzzleCross && state->isSecondPuzzleCross ? 2 : 1;
  loader->loadAsync(e->scenes().active_index() + offset);
}

}  // namespace game
