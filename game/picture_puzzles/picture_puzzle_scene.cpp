/*
 * Builds the selected letter's board when the scene starts and moves play on from it. GameState's
 * selected_letter ties the two together: it picks the template to load, and the next-letter button
 * raises it before asking LoadingPanel for a scene. Targets are counted from the active scene's
 * index, so the code depends on the order of the scene list. A missing manager, board or loader
 * ends a step early without an error.
 */
#include "game/picture_puzzles/picture_puzzle_scene.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/screens/loading_panel.h"
#include "game/state/game_state.h"

namespace game {
void PicturePuzzleScene::describe(engine::TypeBuilder<PicturePuzzleScene>& t) {
  t.field("LatterPutCelebrationSound", &PicturePuzzleScene::letter_put_celebration_sound)
      .field("LatterPiecePutCount", &PicturePuzzleScene::letter_piece_put_count)
      .field("nextStageButton", &PicturePuzzleScene::next_stage_button)
      .field("nextStageButton2", &PicturePuzzleScene::next_stage_button_2)
      .field("ParentCanvouse", &PicturePuzzleScene::parent_canvas)
      .field("SecondBg", &PicturePuzzleScene::second_bg)
      .field("Particle1", &PicturePuzzleScene::particle_1)
      .field("particle2", &PicturePuzzleScene::particle_2)
      .field("puzzle3Introduction", &PicturePuzzleScene::puzzle_3_introduction)
      .field("puzzle4Introduction", &PicturePuzzleScene::puzzle_4_introduction)
      .field("LatterPutCelebrationSound_ar", &PicturePuzzleScene::letter_put_celebration_sound_arabic)
      .field("puzzle3Introduction_ar", &PicturePuzzleScene::puzzle_3_introduction_arabic)
      .field("puzzle4Introduction_ar", &PicturePuzzleScene::puzzle_4_introduction_arabic)
      .operation("nextStageCaller", &PicturePuzzleScene::next_stage_caller)
      .operation("NextLevelLoad", &PicturePuzzleScene::next_level_load)
      .operation("SelectionScene", &PicturePuzzleScene::selection_scene);
}

std::string PicturePuzzleScene::board_path(int ordinal) { return kBoardPathPrefix + std::to_string(ordinal); }

void PicturePuzzleScene::start() { place_board(); }

// Runs once, from start(). Without a canvas the copy stays a root object, with the scale and
// position it was built with.
void PicturePuzzleScene::place_board() {
  GameState* gm = GameState::instance.get();
  if (!gm) return;
  // Anything under the path that is not a template counts as no board.
  const engine::Template* board = engine::Resources::load_template(board_path(gm->selected_letter));
  if (!board) return;
  // Built as a root first, so the board registers itself before it is
  // placed; then moved onto the canvas keeping its world placement.
  engine::Object* copy = engine::Resources::instantiate(*board, world());
  if (!copy) return;
  engine::Object* canvas = parent_canvas.get();
  if (!canvas) return;
  copy->set_parent(canvas, true);
  // Keeping the world placement leaves the copy with local values that make up for the canvas's
  // own transform. These two calls replace them, so they must come after set_parent: the board
  // then takes the canvas's scale and sits at anchored position zero.
  copy->set_local_scale({1, 1, 1});
  copy->set_anchored_position_3d({0, 0, 0});
}

void PicturePuzzleScene::next_stage_caller() {
  play_click();
  PictureBoard* board = PictureBoard::instance.get();
  if (!board) return;
  board->next_stage_click_function();
  // Reached when a board has taken the click; without one the button stays visible.
  if (engine::Object* button = next_stage_button.get()) button->set_active(false);
}

void PicturePuzzleScene::next_level_load() {
  play_click();
  GameState* gm = GameState::instance.get();
  if (!gm) return;
  // The last ordinal is 28: at 27 the test fails and the letter becomes 28, while at 28 it holds
  // and play returns to the selection.
  if (gm->selected_letter > kLetterCount - 1) {
    selection_scene();
    return;
  }
  // Without a loader nothing would move: leave the letter as it is rather
  // than skip one on every press.
  engine::Engine* e = engine::Engine::current();
  LoadingPanel* loader = LoadingPanel::instance.get();
  if (!e || !loader) return;
  // Raised before the load because place_board reads it when the next picture scene starts.
  ++gm->selected_letter;
  const int active = e->scenes().active_index();
  // With puzzles 1 and 2 crossed out the next letter starts here again.
  const bool letter_puzzles_out = gm->is_first_puzzle_cross && gm->is_second_puzzle_cross;
  // The scene of the letter puzzles sits just before this one in the list. With this scene at
  // index 3, the next letter opens scene 3 when both puzzles are crossed out and scene 2 when
  // either is not.
  loader->load_async(letter_puzzles_out ? active : active - 1);
}

void PicturePuzzleScene::selection_scene() {
  play_click();
  engine::Engine* e = engine::Engine::current();
  LoadingPanel* loader = LoadingPanel::instance.get();
  if (!e || !loader) return;
  // Two places back in the scene list: index 3 leads to 1. Moving scenes around in the list breaks
  // this offset and the one in next_level_load.
  loader->load_async(e->scenes().active_index() - 2);
}

}  // namespace game
