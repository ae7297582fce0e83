#pragma once
// What every cooking stage gets and gives back. A stage reads source content
// under content_dir, writes cooked files under out_dir, and returns the
// catalogue entries of what it made. Stages skip work whose outputs are
// newer than their inputs, so a rebuild only redoes what changed.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/cooker/letters_table.h"

namespace cooker {

struct CookedAsset {
  std::string id;
  std::string kind;  // "sprite", "clip", "animation", "state_machine", "template", "video"
  std::string file;  // relative to out_dir
  int width = 0, height = 0;
  double length = 0;  // seconds
};

struct CookContext {
  std::filesystem::path content_dir;
  std::filesystem::path out_dir;  // what ships: only files the catalogue names
  const LettersTable* letters = nullptr;
  bool force = false;                         // redo everything
  std::filesystem::path work_dir = {};        // what only the cooker reads again; empty: see work_folder()
  std::filesystem::path vector_art_dir = {};  // the vector emoji (<codepoints>.svg), fetched by the build
};

// A fatal content problem: the cooker stops and names the file and row.
struct CookError {
  std::string file;
  int row = 0;  // 1-based line, 0 when not about a line
  std::string message;
};

// Where the stages keep files the game never loads (recipe stamps, layout
// sidecars, the code each stage last ran with): work_dir, or "<out_dir>-work" beside the shipped folder.
std::filesystem::path work_folder(const CookContext& ctx);
// Moves the work files an older cooker left in the shipped folder to the work
// folder (so nothing is redone for the move), or drops them when it has its own.
void move_old_work_files(const CookContext& ctx);

// True when `output` exists and is newer than every input and than the
// running stage's code (stage_code.h).
bool up_to_date(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs);

}  // namespace cooker
