/*
 * Shows the chosen letter and offers a way back. The start method reads the ordinal from the
 * GameManager, sets the label through label_for and picks the sprite for the same ordinal.
 * BackToSelection hands the loader a scene index counted from the active scene.
 */
#include "game/screens/placeholder_puzzle.h"

#include <cstddef>

#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/screens/loading.h"
#include "game/state/game_manager.h"

namespace game {

void PlaceholderPuzzle::describe(engine::TypeBuilder<PlaceholderPuzzle>& t) {
  t.field("letter_sprites", &PlaceholderPuzzle::letter_sprites)
      .field("letter_names", &PlaceholderPuzzle::letter_names)
      .field("letter_image", &PlaceholderPuzzle::letter_image)
      .field("letter_label", &PlaceholderPuzzle::letter_label)
      .field("selection_offset", &PlaceholderPuzzle::selection_offset)
      .operation("BackToSelection", &PlaceholderPuzzle::BackToSelection);
}

std::string PlaceholderPuzzle::label_for(int ordinal) const {
  // Ordinals count from 1 and entries from 0, so ordinal 3 reads entry 2. The lower bound is
  // tested first, so a negative ordinal never reaches the unsigned cast.
  if (ordinal < 1 || static_cast<std::size_t>(ordinal) > letter_names.size()) return "No letter chosen yet";
  return "Letter " + std::to_string(ordinal) + ": " + letter_names[static_cast<std::size_t>(ordinal - 1)];
}

void PlaceholderPuzzle::start() {
  GameManager* state = GameManager::Instance.get();
  // A missing game manager counts as ordinal 0, which leads to the fallback label and a hidden
  // picture.
  const int ordinal = state ? state->LatterClickIndux : 0;
  if (engine::Text* label = letter_label.get()) label->set_text(label_for(ordinal));
  engine::Image* image = letter_image.get();
  if (!image) return;
  // Checked against the sprites and not the names, so lists of unequal length can give a name
  // without a picture.
  const bool known = ordinal >= 1 && static_cast<std::size_t>(ordinal) <= letter_sprites.size();
  image->sprite = known ? letter_sprites[static_cast<std::size_t>(ordinal - 1)] : engine::AssetRef<engine::Sprite>();
  // No letter, no picture: a plain rectangle would stand where the letter goes.
  image->object().set_active(known);
}

void PlaceholderPuzzle::BackToSelection() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayButtonClickSound();
  engine::Engine* e = engine::Engine::current();
  loading* loader = loading::Instance.get();
  if (!e || !loader) return;
  // With active index 3 and an offset of -1 the loader is given 2.
  loader->loadAsync(e->scenes().active_index() + selection_offset);
}

}  // namespace game
