/*
 * Runs the scene of one letter around a board loaded by the selected ordinal. On start that
 * letter's panel is put on the canvas; after that the registered operations pass clicks on to the
 * live board, show or hide the scene's buttons, or ask the loading screen for another scene. The
 * ordinal in GameManager is shared state: it picks the board and the spoken name, and going
 * straight to the next letter raises it before the same scene loads again.
 */
#include "game/letter_puzzles/game_play_scritps.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_list.h"
#include "game/audio/sound_manager.h"
#include "game/letter_puzzles/alphabet_pieces_scritps.h"
#include "game/screens/loading.h"
#include "game/state/game_manager.h"

namespace game {

namespace {

// An empty reference is skipped, so callers need no check of their own.
void show(const engine::ObjectRef& ref, bool on) {
  if (engine::Object* o = ref.get()) o->set_active(on);
}

}  // namespace

void GamePlayScritps::describe(engine::TypeBuilder<GamePlayScritps>& t) {
  t.field("FistPuzzleComplate", &GamePlayScritps::FistPuzzleComplate)
      .field("LatterName", &GamePlayScritps::LatterName)
      .field("LatterPutCelebrationSound", &GamePlayScritps::LatterPutCelebrationSound)
      .field("CompletePuzzleLaterSound", &GamePlayScritps::CompletePuzzleLaterSound)
      .field("AnimalAninSound", &GamePlayScritps::AnimalAninSound)
      .field("AnimalNameSound", &GamePlayScritps::AnimalNameSound)
      .field("LatterPiecePutCount", &GamePlayScritps::LatterPiecePutCount)
      .field("nextStageButton", &GamePlayScritps::nextStageButton)
      .field("ColoredLatter", &GamePlayScritps::ColoredLatter)
      .field("ParentCanvouse", &GamePlayScritps::ParentCanvouse)
      .field("InsturctionsClip", &GamePlayScritps::InsturctionsClip)
      .field("InsturctionsClip2", &GamePlayScritps::InsturctionsClip2)
      .field("CompletePuzzleAnimlSound", &GamePlayScritps::CompletePuzzleAnimlSound)
      .field("particle1", &GamePlayScritps::particle1)
      .field("particle2", &GamePlayScritps::particle2)
      .field("particle3", &GamePlayScritps::particle3)
      .field("AnimalAnimPlayButton", &GamePlayScritps::AnimalAnimPlayButton)
      .field("NexButon2", &GamePlayScritps::NexButon2)
      .field("latterSoundPlayBtn", &GamePlayScritps::latterSoundPlayBtn);
  t.operation("nextStageCaller", &GamePlayScritps::nextStageCaller)
      .operation("NextPuzzle2ButtonActive", &GamePlayScritps::NextPuzzle2ButtonActive)
      .operation("LatterPuzzleSoundPlayAtEnd", &GamePlayScritps::LatterPuzzleSoundPlayAtEnd)
      .operation("NextStageButton", &GamePlayScritps::NextStageButton)
      .operation("nextSceneFun", &GamePlayScritps::nextSceneFun)
      .operation("SelectionScene", &GamePlayScritps::SelectionScene)
      .operation("AnimPlayAgainFun", &GamePlayScritps::AnimPlayAgainFun);
}

std::string GamePlayScritps::board_path(int ordinal) { return kBoardPathPrefix + std::to_string(ordinal); }

void GamePlayScritps::start() { place_board(); }

void GamePlayScritps::place_board() {
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  const engine::Template* board = engine::Resources::load_template(board_path(state->LatterClickIndux));
  if (!board) return;
  engine::Object* panel = engine::Resources::instantiate(*board);
  if (!panel) return;
  engine::Object* canvas = ParentCanvouse.get();
  if (!canvas) return;
  // Parented first, because the local scale and the anchored position set below are relative to
  // the canvas.
  panel->set_parent(canvas, true);
  // Centred on the canvas at the size it was authored at.
  panel->set_local_scale({1, 1, 1});
  panel->set_anchored_position_3d({0, 0, 0});
}

void GamePlayScritps::nextStageCaller() {
  engine::Button* letter_button = latterSoundPlayBtn.get();
  if (!letter_button) return;
  // Hidden and blocked before the board opens its next stage; NextPuzzle2ButtonActive undoes both.
  letter_button->object().set_active(false);
  letter_button->set_interactable(false);
  play_click();
  if (AlphabetPiecesScritps* board = AlphabetPiecesScritps::Instance.get()) board->NextStageClickFunction();
  show(nextStageButton, false);
}

// Counterpart of nextStageCaller: the letter button comes back clickable, together with the
// next-stage button. Without a letter button neither is shown.
void GamePlayScritps::NextPuzzle2ButtonActive() {
  engine::Button* letter_button = latterSoundPlayBtn.get();
  if (!letter_button) return;
  letter_button->set_interactable(true);
  letter_button->object().set_active(true);
  show(nextStageButton, true);
}

void GamePlayScritps::LatterPuzzleSoundPlayAtEnd() {
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  // Ordinals count from 1 and the clips from 0, so letter 7 speaks LatterName[6]. An ordinal
  // outside the list gives neither sound nor animation.
  int index = state->LatterClickIndux - 1;
  if (index < 0 || index >= static_cast<int>(LatterName.size())) return;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLatterStartSound(LatterName[index]);
  // Called even without a sound manager, so the letter's animation does not depend on the voice.
  if (AlphabetPiecesScritps* board = AlphabetPiecesScritps::Instance.get())
    board->PuzzleOneLatterSound(latterSoundPlayBtn);
}

// Only reveals the two buttons; the scene change itself happens in nextSceneFun.
void GamePlayScritps::NextStageButton() {
  show(NexButon2, true);
  show(AnimalAnimPlayButton, true);
}

void GamePlayScritps::nextSceneFun() {
  GameManager* state = GameManager::Instance.get();
  engine::Engine* e = engine::Engine::current();
  loading* loader = loading::Instance.get();
  if (!state || !e || !loader) return;
  int ordinal = state->LatterClickIndux;
  if (state->isThirdPuzzleCross && state->isFouthPuzzleCross) {
    // No picture puzzles to play: straight on to the next letter's puzzle 1.
    if (ordinal > kLetterCount - 1) {
      // Letter 28 has no successor and goes to the selection, while 27 still moves on to 28.
      SelectionScene();
      return;
    }
    // Raised before the load, because place_board reads it when the scene starts again: from 7 the
    // same scene comes back with board 8.
    state->LatterClickIndux = ordinal + 1;
    loader->loadAsync(e->scenes().active_index());
    return;
  }
  // Here letter 28 still goes on to its picture puzzles; only an ordinal above 28 turns back.
  if (ordinal > kLetterCount) {
    SelectionScene();
    return;
  }
  // Scenes are found by their neighbours in the scene list: the picture puzzles follow this one
  // and the selection comes before it, so reordering the list breaks both jumps.
  loader->loadAsync(e->scenes().active_index() + 1);
}

// Also reached from nextSceneFun when the letters run out, so that path plays the click too.
void GamePlayScritps::SelectionScene() {
  play_click();
  engine::Engine* e = engine::Engine::current();
  loading* loader = loading::Instance.get();
  if (!e || !loader) return;
  loader->loadAsync(e->scenes().active_index() - 1);
}

void GamePlayScritps::AnimPlayAgainFun() {
  if (AlphabetPiecesScritps* board = AlphabetPiecesScritps::Instance.get()) board->AnimPlayAgainFun();
}

}  // namespace game
