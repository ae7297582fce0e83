#include "engine/scene/content_json.h"

#include "engine/platform/asset_files.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace {
// Line and column (1-based) of the character before byte offset `byte`, as
// the parser reports the offset one past the character it choked on.
void place_of(std::string_view text, std::size_t byte, int& line, int& column) {
  line = 1;
  column = 1;
  std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}
}  // namespace

std::optional<nlohmann::json> parse_content(std::string_view text, const std::string& file, ContentErrors& errors) {
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    ContentError err{file, "", "", std::string("broken JSON: ") + e.what()};
    place_of(text, e.byte, err.line, err.column);
    errors.add(std::move(err));
  } catch (const std::exception& e) {
    errors.add(file, "", "", std::string("broken JSON: ") + e.what());
  }
  return std::nullopt;
}

std::optional<nlohmann::json> read_content_file(const std::string& path, ContentErrors& errors) {
  std::optional<std::string> text = read_asset_file(path);
  if (!text) {
    errors.add(path, "", "", "cannot read the file");
    return std::nullopt;
  }
  return parse_content(*text, path, errors);
}

}  // namespace engine
