/*
 * Puts the board of the letter in GameState::selected_letter on the canvas at start, then reacts
 * to button presses and to the board's stage closes. The closes in LetterBoard call back here to
 * bring up the buttons, and the button operations in turn call LetterBoard or ask LoadingPanel for
 * another scene. Scenes are chosen by position next to the active one, so the scene order matters:
 * the selection just before this scene, the picture puzzles just after. Letter ordinals start at 1
 * and list indexes at 0.
 */
#include "game/letter_puzzles/letter_puzzle_scene.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_board_actions.h"
#include "game/screens/loading_panel.h"
#include "game/state/game_state.h"

namespace game {

// The strings are the names these members are registered under, and many are spelled unlike the
// C++ members. Changing a string changes what a lookup by name finds, while renaming the C++
// member does not.
void LetterPuzzleScene::describe(engine::TypeBuilder<LetterPuzzleScene>& t) {
  t.field("FistPuzzleComplate", &LetterPuzzleScene::first_puzzle_complete)
      .field("LatterName", &LetterPuzzleScene::letter_names)
      .field("LatterPutCelebrationSound", &LetterPuzzleScene::letter_put_celebration_sound)
      .field("CompletePuzzleLaterSound", &LetterPuzzleScene::complete_puzzle_letter_sound)
      .field("AnimalAninSound", &LetterPuzzleScene::animal_anim_sound)
      .field("AnimalNameSound", &LetterPuzzleScene::animal_name_sound)
      .field("LatterPiecePutCount", &LetterPuzzleScene::letter_piece_put_count)
      .field("nextStageButton", &LetterPuzzleScene::next_stage_button)
      .field("ColoredLatter", &LetterPuzzleScene::colored_letter)
      .field("ParentCanvouse", &LetterPuzzleScene::parent_canvas)
      .field("InsturctionsClip", &LetterPuzzleScene::instructions_clip)
      .field("InsturctionsClip2", &LetterPuzzleScene::instructions_clip_2)
      .field("CompletePuzzleAnimlSound", &LetterPuzzleScene::complete_puzzle_animal_sound)
      .field("particle1", &LetterPuzzleScene::particle_1)
      .field("particle2", &LetterPuzzleScene::particle_2)
      .field("particle3", &LetterPuzzleScene::particle_3)
      .field("AnimalAnimPlayButton", &LetterPuzzleScene::animal_anim_play_button)
      .field("NexButon2", &LetterPuzzleScene::next_button_2)
      .field("latterSoundPlayBtn", &LetterPuzzleScene::letter_sound_play_button)
      .field("FistPuzzleComplate_ar", &LetterPuzzleScene::first_puzzle_complete_arabic)
      .field("LatterPutCelebrationSound_ar", &LetterPuzzleScene::letter_put_celebration_sound_arabic)
      .field("CompletePuzzleLaterSound_ar", &LetterPuzzleScene::complete_puzzle_letter_sound_arabic)
      .field("AnimalAninSound_ar", &LetterPuzzleScene::animal_anim_sound_arabic)
      .field("InsturctionsClip_ar", &LetterPuzzleScene::instructions_clip_arabic)
      .field("InsturctionsClip2_ar", &LetterPuzzleScene::instructions_clip_2_arabic)
      .field("CompletePuzzleAnimlSound_ar", &LetterPuzzleScene::complete_puzzle_animal_sound_arabic);
  t.operation("nextStageCaller", &LetterPuzzleScene::next_stage_caller)
      .operation("NextPuzzle2ButtonActive", &LetterPuzzleScene::next_puzzle_2_button_active)
      .operation("LatterPuzzleSoundPlayAtEnd", &LetterPuzzleScene::letter_puzzle_sound_play_at_end)
      .operation("NextStageButton", &LetterPuzzleScene::show_next_stage_buttons)
      .operation("nextSceneFun", &LetterPuzzleScene::next_scene_fun)
      .operation("SelectionScene", &LetterPuzzleScene::selection_scene)
      .operation("AnimPlayAgainFun", &LetterPuzzleScene::anim_play_again_fun);
}

std::string LetterPuzzleScene::board_path(int ordinal) { return kBoardPathPrefix + std::to_string(ordinal); }

void LetterPuzzleScene::start() { place_board(); }

void LetterPuzzleScene::place_board() {
  GameState* state = GameState::instance.get();
  if (!state) return;
  const engine::Template* board = engine::Resources::load_template(board_path(state->selected_letter));
  if (!board) return;
  engine::Object* panel = engine::Resources::instantiate(*board);
  if (!panel) return;
  engine::Object* canvas = parent_canvas.get();
  if (!canvas) return;
  // Parenting comes before scale and position because both of those are taken relative to the
  // parent.
  panel->set_parent(canvas, true);
  // Centred on the canvas at the size it was authored at.
  panel->set_local_scale({1, 1, 1});
  panel->set_anchored_position_3d({0, 0, 0});
}

// Leaves puzzle 1 for the next stage. The letter button is switched off before the board is told,
// so it cannot be pressed again during the change; without that button nothing happens at all.
void LetterPuzzleScene::next_stage_caller() {
  engine::Button* letter_button = letter_sound_play_button.get();
  if (!letter_button) return;
  letter_button->object().set_active(false);
  letter_button->set_interactable(false);
  play_click();
  if (LetterBoard* board = LetterBoard::instance.get()) board->next_stage_click_function();
  letter_board::show(next_stage_button, false);
}

// Called by close_letter_building once the spoken line has ended; it brings back the two buttons
// that next_stage_caller hides.
void LetterPuzzleScene::next_puzzle_2_button_active() {
  engine::Button* letter_button = letter_sound_play_button.get();
  if (!letter_button) return;
  letter_button->set_interactable(true);
  letter_button->object().set_active(true);
  letter_board::show(next_stage_button, true);
}

void LetterPuzzleScene::letter_puzzle_sound_play_at_end() {
  GameState* state = GameState::instance.get();
  if (!state) return;
  // Ordinal 1 reads entry 0 and ordinal 28 entry 27. An ordinal of 0 gives -1 and is turned away,
  // as is one past the end of the list.
  int index = state->selected_letter - 1;
  if (index < 0 || index >= static_cast<int>(letter_names.size())) return;
  if (SoundManager* sound = SoundManager::instance.get()) sound->play_letter_start_sound(letter_names[index]);
  if (LetterBoard* board = LetterBoard::instance.get()) board->puzzle_one_letter_sound(letter_sound_play_button);
}

void LetterPuzzleScene::show_next_stage_buttons() {
  letter_board::show(next_button_2, true);
  letter_board::show(animal_anim_play_button, true);
}

void LetterPuzzleScene::next_scene_fun() {
  GameState* state = GameState::instance.get();
  engine::Engine* e = engine::Engine::current();
  LoadingPanel* loader = LoadingPanel::instance.get();
  if (!state || !e || !loader) return;
  int ordinal = state->selected_letter;
  if (state->is_third_puzzle_cross && state->is_fourth_puzzle_cross) {
    // No picture puzzles to play: straight on to the next letter's puzzle 1.
    if (ordinal > kLetterCount - 1) {
      selection_scene();
      return;
    }
    // The new ordinal has to be stored before the same scene is loaded again, since place_board
    // reads it at start. Letter 27 moves to 28 here, while 28 has already gone back to the
    // selection above.
    state->selected_letter = ordinal + 1;
    loader->load_async(e->scenes().active_index());
    return;
  }
  // The limit is one higher than above: letter 28 has no next letter but still has its picture
  // puzzles, so 28 > 28 is false and it goes on.
  if (ordinal > kLetterCount) {
    selection_scene();
    return;
  }
  loader->load_async(e->scenes().active_index() + 1);
}

// The click comes before the engine and loader are checked, so it does not depend on whether a
// scene can be loaded.
void LetterPuzzleScene::selection_scene() {
  play_click();
  engine::Engine* e = engine::Engine::current();
  LoadingPanel* loader = LoadingPanel::instance.get();
  if (!e || !loader) return;
  loader->load_async(e->scenes().active_index() - 1);
}

void LetterPuzzleScene::anim_play_again_fun() {
  if (LetterBoard* board = LetterBoard::instance.get()) board->anim_play_again_fun();
}

}  // namespace game
