#pragma once
// The controller of the scene of puzzles 1 and 2. It sits on the object
// tagged "MainCamera", places the selected letter's board on the canvas when
// the scene starts, holds the per-letter clips and sprites and the scene's
// buttons and effects that the board reads, and moves on to the picture
// puzzles, the next letter or the letter selection.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/audio_clip.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class GamePlayScritps : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;
  using Clips = std::vector<Clip>;

  static void describe(engine::TypeBuilder<GamePlayScritps>& t);

  // The board template of a letter is this path followed by its ordinal.
  static constexpr const char* kBoardPathPrefix = "AnimalPrefabs/AlphabetPiecepanal";
  // "AnimalPrefabs/AlphabetPiecepanal7" for ordinal 7.
  static std::string board_path(int ordinal);
  // The last letter: past it, play returns to the selection.
  static constexpr int kLetterCount = 28;

  // Per letter, indexed by ordinal - 1 (LatterName and ColoredLatter also by
  // a piece's 0-based letter index).
  Clips FistPuzzleComplate;
  Clips LatterName;
  Clips LatterPutCelebrationSound;  // pool
  Clips CompletePuzzleLaterSound;   // pool
  Clips AnimalAninSound;            // entries may be empty
  Clips AnimalNameSound;
  // Pieces released onto their slot in the current stage.
  std::int32_t LatterPiecePutCount = 0;
  engine::ObjectRef nextStageButton;
  std::vector<engine::AssetRef<engine::Sprite>> ColoredLatter;
  engine::ObjectRef ParentCanvouse;
  Clip InsturctionsClip;
  Clip InsturctionsClip2;
  Clip CompletePuzzleAnimlSound;
  engine::ObjectRef particle1;
  engine::ObjectRef particle2;
  engine::ObjectRef particle3;
  engine::ObjectRef AnimalAnimPlayButton;
  engine::ObjectRef NexButon2;
  engine::Ref<engine::Button> latterSoundPlayBtn;

  void nextStageCaller();
  void NextPuzzle2ButtonActive();
  void LatterPuzzleSoundPlayAtEnd();
  void NextStageButton();
  void nextSceneFun();
  void SelectionScene();
  void AnimPlayAgainFun();

  void start() override;

 private:
  void place_board();
};

}  // namespace game
