#include "game/picture_puzzles/puzzle_three_four_game_play.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/picture_puzzles/alphabet_drag_pieces_scritps.h"
#include "game/screens/loading.h"
#include "game/state/game_manager.h"

namespace game {
void PuzzleThreeFourGamePlay::describe(engine::TypeBuilder<PuzzleThreeFourGamePlay>& t) {
  t.field("LatterPutCelebrationSound", &PuzzleThreeFourGamePlay::LatterPutCelebrationSound)
      .field("LatterPiecePutCount", &PuzzleThreeFourGamePlay::LatterPiecePutCount)
      .field("nextStageButton", &PuzzleThreeFourGamePlay::nextStageButton)
      .field("nextStageButton2", &PuzzleThreeFourGamePlay::nextStageButton2)
      .field("ParentCanvouse", &PuzzleThreeFourGamePlay::ParentCanvouse)
      .field("SecondBg", &PuzzleThreeFourGamePlay::SecondBg)
      .field("Particle1", &PuzzleThreeFourGamePlay::Particle1)
      .field("particle2", &PuzzleThreeFourGamePlay::particle2)
      .field("puzzle3Introduction", &PuzzleThreeFourGamePlay::puzzle3Introduction)
      .field("puzzle4Introduction", &PuzzleThreeFourGamePlay::puzzle4Introduction)
      .operation("nextStageCaller", &PuzzleThreeFourGamePlay::nextStageCaller)
      .operation("NextLevelLoad", &PuzzleThreeFourGamePlay::NextLevelLoad)
      .operation("SelectionScene", &PuzzleThreeFourGamePlay::SelectionScene);
}

std::string PuzzleThreeFourGamePlay::board_path(int ordinal) {
  return kBoardPathPrefix + std::to_string(ordinal);
}

void PuzzleThreeFourGamePlay::start() { place_board(); }

void PuzzleThreeFourGamePlay::place_board() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  // Anything under the path that is not a template counts as no board.
  const engine::Template* board = engine::Resources::load_template(board_path(gm->LatterClickIndux));
  if (!board) return;
  // Built as a root first, so the board registers itself before it is
  // placed; then moved onto the canvas keeping its world placement.
  engine::Object* copy = engine::Resources::instantiate(*board, world());
  if (!copy) return;
  engine::Object* canvas = ParentCanvouse.get();
  if (!canvas) return;
  copy->set_parent(canvas, true);
  copy->set_local_scale({1, 1, 1});
  copy->set_anchored_position_3d({0, 0, 0});
}

void PuzzleThreeFourGamePlay::nextStageCaller() {
  play_click();
  AlphabetDragPiecesScritps* board = AlphabetDragPiecesScritps::Instance.get();
  if (!board) return;
  board->NextStageClickFunction();
  if (engine::Object* button = nextStageButton.get()) button->set_active(false);
}

void PuzzleThreeFourGamePlay::NextLevelLoad() {
  play_click();
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  if (gm->LatterClickIndux > kLetterCount - 1) {
    SelectionScene();
    return;
  }
  // Without a loader nothing would move: leave the letter as it is rather
  // than skip one on every press.
  engine::Engine* e = engine::Engine::current();
  loading* loader = loading::Instance.get();
  if (!e || !loader) return;
  ++gm->LatterClickIndux;
  const int active = e->scenes().active_index();
  // With puzzles 1 and 2 crossed out the next letter starts here again.
  const bool letter_puzzles_out = gm->isFirstPuzzleCross && gm->isSecondPuzzleCross;
  loader->loadAsync(letter_puzzles_out ? active : active - 1);
}

void PuzzleThreeFourGamePlay::SelectionScene() {
  play_click();
  engine::Engine* e = engine::Engine::current();
  loading* loader = loading::Instance.get();
  if (!e || !loader) return;
  loader->loadAsync(e->scenes().active_index() - 2);
}

}  // namespace game
