#pragma once
// What the child has done, letter by letter and puzzle by puzzle, for the
// grown-ups: before erasing and in their corner. A puzzle counts as done
// only when its key holds what the game writes there (the puzzle's number);
// absent keys and any other value show as not done.
#include <array>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/ui/sprite.h"
#include "game/state/progress.h"

namespace engine {
class Preferences;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

inline constexpr int kPuzzleCount = 4;

// Entry [n - 1][p - 1]: puzzle p of letter n is done.
using ProgressGrid = std::array<std::array<bool, kPuzzleCount>, kLetterCount>;
ProgressGrid progress_grid(const engine::Preferences& prefs);

// Shows the grid on its children "Letter<n>/Mark<p>" (images), each time
// it is shown: `lit[p - 1]` for a done puzzle, `unlit[p - 1]` otherwise. A
// cell or mark that is missing is skipped.
class ProgressMap : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<ProgressMap>& t);

  std::vector<engine::AssetRef<engine::Sprite>> lit;
  std::vector<engine::AssetRef<engine::Sprite>> unlit;

  void Refresh();
  void on_enable() override { Refresh(); }
};

}  // namespace game
