/*
 * Hands the description of the game's component types to the engine's registry and turns the
 * problems it returns into one CookError.
 */
#include "tools/cooker/game_types.h"

#include <string>
#include <vector>

#include "engine/scene/type_description.h"
#include "tools/cooker/animation/json_source.h"
#include "tools/cooker/cook_context.h"

namespace cooker {

void register_game_types(const std::filesystem::path& content_dir) {
  const std::filesystem::path file = content_dir / kGameTypesFile;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  const std::vector<std::string> problems = engine::register_described_types(read_json_source(file));
  if (problems.empty()) return;
  // All problems go into one message, a line each, so they can be mended in one pass.
  std::string message = "the game's types are not described right:";
  for (const std::string& p : problems) message += "\n  " + p;
  throw CookError{file.string(), 0, message};
}

}  // namespace cooker
