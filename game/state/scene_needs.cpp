/*
 * Turns a build index into the board of the currently selected letter for the two puzzle scenes;
 * other scenes, or no live game state, give an empty list.
 */
#include "game/state/scene_needs.h"

#include "game/audio/sound_manager.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/picture_puzzles/picture_puzzle_scene.h"
#include "game/state/game_state.h"

namespace game {

std::vector<std::string> boards_for_scene(int build_index) {
  const GameState* state = GameState::instance.get();
  if (!state) return {};
  const int ordinal = state->selected_letter;
  if (build_index == SoundManager::kFirstPuzzleScene) return {LetterPuzzleScene::board_path(ordinal)};
  if (build_index == SoundManager::kFirstPuzzleScene + 1) return {PicturePuzzleScene::board_path(ordinal)};
  return {};
}

}  // namespace game
