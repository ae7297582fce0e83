/*
 * Loads a generated board with the engine's own content loader and turns whatever goes wrong into
 * one CookError. The constructor fills the engine's global asset store and registers its types,
 * each check builds the board in a world of its own, and the destructor empties the store. Because
 * that store is shared, two checks must not be alive at once.
 */
#include "tools/cooker/boards/board_check.h"

#include "engine/core/world.h"
#include "engine/media/media_types.h"
#include "engine/platform/log.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/template.h"
#include "engine/sequence/sequence_types.h"
#include "engine/ui/ui_types.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/scenes/scene_check.h"
#include "tools/cooker/scenes/shown_size_check.h"

namespace cooker::boards {

namespace {

// A few problems are worth reading at once; the rest follow from them.
constexpr std::size_t kMaxProblems = 12;

}  // namespace

std::vector<engine::AssetEntry> board_assets(const std::filesystem::path& out_dir) {
  std::vector<engine::AssetEntry> assets = cooked_assets(out_dir);
  // The count is fixed before the loop, so the slots appended below are not visited themselves.
  const std::size_t found = assets.size();
  for (std::size_t i = 0; i < found; ++i) {
    const engine::AssetEntry& e = assets[i];
    const std::size_t piece = e.id.rfind("/piece_");
    if (e.kind != "sprite" || e.id.rfind("letters/", 0) != 0 || piece == std::string::npos) continue;
    // Copied before push_back, which may move the vector's storage and leave `e` dangling.
    engine::AssetEntry slot = e;
    // "/piece_" is 7 characters long, so what follows is the piece's number: an id ending in
    // "/piece_2" gives one ending in "/slot_2".
    slot.id = e.id.substr(0, piece) + "/slot_" + e.id.substr(piece + 7);
    assets.push_back(std::move(slot));
  }
  return assets;
}

BoardCheck::BoardCheck(const std::filesystem::path& out_dir, const std::vector<engine::AssetEntry>& assets)
    : out_dir_(out_dir) {
  auto& store = engine::AssetStore::instance();
  store.clear();
  engine::register_ui_types();
  engine::register_media_types();
  engine::register_sequence_types();
  engine::register_content_loaders();
  store.set_root(out_dir.string());
  for (const engine::AssetEntry& e : assets) store.add_entry(e);
}

BoardCheck::~BoardCheck() { engine::AssetStore::instance().clear(); }

void BoardCheck::check(const Obj& document, const std::string& id, const std::string& file) const {
  // The loader logs each problem as a warning; here they are the cook's own message.
  engine::Log& log = engine::log();
  const bool echo = log.echo();
  log.set_echo(false);
  std::vector<std::string> problems;
  {
    // The inner block destroys the loader and the world before the log's echo is put back.
    engine::World world;
    engine::ContentLoader loader(world);
    const engine::ContentLoad built = loader.load_text(document.dump(), file);
    for (const engine::ContentError& e : built.errors) problems.push_back(engine::to_string(e));
    // The number of roots is judged only after a load without errors, so that a failed load is not
    // reported twice.
    if (problems.empty() && built.roots.size() != 1) problems.push_back(file + ": a board has exactly one root object");
    for (engine::Object* root : built.roots) {
      check_press_areas(*root, file, problems);
      check_sprite_sizes(*root, out_dir_, {"animals/", "pictures/"}, file, problems);
    }
  }
  log.set_echo(echo);
  if (problems.empty()) return;
  std::string message = "board " + id + " does not load cleanly or does not suit a small hand:";
  // With 15 problems, 12 are listed and the last line says 3 more.
  for (std::size_t i = 0; i < problems.size() && i < kMaxProblems; ++i) message += "\n  " + problems[i];
  if (problems.size() > kMaxProblems)
    message += "\n  ... and " + std::to_string(problems.size() - kMaxProblems) + " more";
  throw CookError{file, 0, message};
}

}  // namespace cooker::boards
