#pragma once
// Checks a generated board the way the game will read it: the engine's
// content loader builds it, with the engine's component types and the game's
// as described (tools/cooker/game_types.h), against the assets of the cooked
// tree. Any content error (an
// unknown asset id, a field the component does not have, a reference to a
// missing object) stops the cook, naming the board and the object path.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "tools/cooker/boards/board_objects.h"

namespace cooker::boards {

// The assets of a cooked tree, found by their files, and the ids that share
// a file with another: a letter's placed slot_<k> is the file of its
// piece_<k> (tools/cooker/README.md), so no file of its own names it.
std::vector<engine::AssetEntry> board_assets(const std::filesystem::path& out_dir);

class BoardCheck {
 public:
  // Registers the engine's component types and the asset entries (the
  // game's are registered by the stage beforehand); the asset store
  // holds these entries until the check is destroyed.
  BoardCheck(const std::filesystem::path& out_dir, const std::vector<engine::AssetEntry>& assets);
  ~BoardCheck();
  BoardCheck(const BoardCheck&) = delete;
  BoardCheck& operator=(const BoardCheck&) = delete;

  // Throws a CookError naming `file` and the board `id` with the problems found.
  // Whatever a child presses must be big enough for a small finger, and the
  // pictures and animals drawn from enough pixels (scenes/shown_size_check.h).
  void check(const Obj& document, const std::string& id, const std::string& file) const;

 private:
  std::filesystem::path out_dir_;
};

}  // namespace cooker::boards
