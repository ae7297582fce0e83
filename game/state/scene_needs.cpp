#include "game/state/scene_needs.h"

#include "game/audio/sound_manager.h"
#include "game/letter_puzzles/game_play_scritps.h"
#include "game/picture_puzzles/puzzle_three_four_game_play.h"
#include "game/state/game_manager.h"

namespace game {

std::vector<std::string> boards_for_scene(int build_index) {
  const GameManager* state = GameManager::Instance.get();
  if (!state) return {};
  const int ordinal = state->LatterClickIndux;
  if (build_index == SoundManager::kFirstPuzzleScene) return {GamePlayScritps::board_path(ordinal)};
  if (build_index == SoundManager::kFirstPuzzleScene + 1) return {PuzzleThreeFourGamePlay::board_path(ordinal)};
  return {};
}

}  // namespace game
