/*
 * Finds JSON sources, parses them into documents and writes them back out compact. The stages list
 * the sources first, then read each one, check it and pass the document on for writing. Read
 * failures are thrown as CookError, while a missing folder just yields an empty list.
 */
#include "tools/cooker/animation/json_source.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/scene/content_json.h"
#include "tools/cooker/visual/cook_files.h"

namespace cooker {

std::vector<JsonSource> json_sources_under(const std::filesystem::path& folder) {
  std::vector<JsonSource> out;
  if (!std::filesystem::is_directory(folder)) return out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Cuts the folder and the extension off, so machines/crab.json under the folder becomes
    // "machines/crab"; generic_string gives '/' on every platform.
    std::string name = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
    out.push_back({entry.path(), std::move(name)});
  }
  // Directory iteration has no specified order, so sorting keeps the order of the cooked assets
  // the same from run to run.
  std::sort(out.begin(), out.end(), [](const JsonSource& a, const JsonSource& b) { return a.name < b.name; });
  return out;
}

nlohmann::json read_json_source(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CookError{file.string(), 0, "cannot read the file"};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  engine::ContentErrors errors;
  auto doc = engine::parse_content(text, file.string(), errors);
  if (doc) return std::move(*doc);
  // Relies on a failed parse having recorded at least one error; the first one is reported.
  const engine::ContentError& e = errors.list().front();
  throw CookError{file.string(), e.line, e.message};
}

void write_cooked_json(const nlohmann::json& doc, const std::filesystem::path& from, const std::filesystem::path& to,
                       bool force) {
  if (!force && up_to_date(to, {from})) return;
  write_file(to, doc.dump() + "\n");
}

}  // namespace cooker
