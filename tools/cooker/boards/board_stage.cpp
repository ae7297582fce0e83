// Boards: for every letter of the table, the letter board
// (templates/AnimalPrefabs/AlphabetPiecepanal<n>.json) and the picture board
// (templates/AnimalPrefabs2/AlphabetPiecepanal<n>.json), built from the two
// layouts of content/boards/, the art's layout sidecars and the crab
// template, each checked with the engine's content loader before it is
// written. A board file is rewritten only when its text changes.
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "tools/cooker/audio/vowelled_words.h"
#include "tools/cooker/boards/board_check.h"
#include "tools/cooker/boards/board_layout.h"
#include "tools/cooker/boards/letter_board.h"
#include "tools/cooker/boards/picture_board.h"
#include "tools/cooker/game_types.h"
#include "tools/cooker/stages.h"
#include "tools/cooker/visual/art_layout.h"
#include "tools/cooker/visual/cook_files.h"

namespace cooker {

namespace {

namespace fs = std::filesystem;

// Boards of letters the table no longer has would still load by their old path.
void remove_stale(const fs::path& folder, const std::set<std::string>& made, const fs::path& out_dir) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    const std::string name = p.filename().string();
    if (p.extension() == ".json" && name.rfind("AlphabetPiecepanal", 0) == 0 &&
        !made.count(fs::relative(p, out_dir, ec).generic_string()))
      fs::remove(p, ec);
  }
}

std::string template_file(const std::string& id) { return "templates/" + id + ".json"; }

}  // namespace

std::vector<CookedAsset> cook_boards(const CookContext& ctx) {
  const fs::path layouts = ctx.content_dir / "boards";
  const LetterBoardLayout letter_layout = read_letter_board_layout(layouts / "letters.json");
  const PictureBoardLayout picture_layout = read_picture_board_layout(layouts / "pictures.json");
  const boards::CrabRig crabs = boards::CrabRig::read(ctx.content_dir / "templates" / "Crab.json");
  register_game_types(ctx.content_dir);
  const boards::BoardCheck check(ctx.out_dir, boards::board_assets(ctx.out_dir));
  const int letter_count = static_cast<int>(ctx.letters->rows.size());
  // The animal's name under the built animal, vowelled so a child can begin to read it.
  const std::map<std::string, std::string> words = read_vowelled_words(ctx.content_dir / "voice");

  std::vector<CookedAsset> assets;
  std::set<std::string> made;
  auto emit = [&](const std::string& id, const boards::Obj& board) {
    const std::string file = template_file(id);
    check.check(board, id, (ctx.out_dir / file).string());
    write_if_changed(ctx.out_dir / file, board.dump() + "\n");
    made.insert(file);
    assets.push_back({id, "template", file});
  };
  for (const LetterRow& row : ctx.letters->rows) {
    const std::string n = std::to_string(row.ordinal);
    const ArtLayout letter = read_layout(work_folder(ctx) / "layout" / "letters" / (n + ".json"));
    const ArtLayout animal = read_layout(work_folder(ctx) / "layout" / "animals" / (n + ".json"));
    emit(boards::letter_board_id(row.ordinal),
         boards::make_letter_board(
             {row, letter, animal, letter_layout, crabs, letter_count, vowelled(words, row.animal.arabic)}));
    emit(boards::picture_board_id(row.ordinal), boards::make_picture_board({row, picture_layout, crabs}));
  }
  remove_stale(ctx.out_dir / "templates" / "AnimalPrefabs", made, ctx.out_dir);
  remove_stale(ctx.out_dir / "templates" / "AnimalPrefabs2", made, ctx.out_dir);
  return assets;
}

}  // namespace cooker
