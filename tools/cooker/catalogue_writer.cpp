/*
 * Reads the scene build list, writes it with the cooked assets into the catalogue, and finds
 * output files that neither of them names. The list is checked once on reading; write_catalogue
 * then copies it unchanged, while unlisted_files skips entries without a file name.
 */
#include "tools/cooker/catalogue_writer.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

namespace cooker {

using Json = nlohmann::json;

Json read_build_list(const std::filesystem::path& content_dir) {
  const std::filesystem::path file = content_dir / "scenes" / "build_list.json";
  if (!std::filesystem::exists(file)) return Json::array();
  std::ifstream in(file);
  Json doc;
  try {
    doc = Json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    throw CookError{file.string(), 0, std::string("broken JSON: ") + e.what()};
  }
  // An object without "scenes" is kept whole and then fails the array check below.
  Json list = doc.is_object() && doc.contains("scenes") ? doc["scenes"] : doc;
  if (!list.is_array()) throw CookError{file.string(), 0, "expected a list of scenes"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      throw CookError{file.string(), 0, "scene " + std::to_string(i) + ": expected {\"name\": ..., \"file\": ...}"};
  }
  return list;
}

void write_catalogue(const std::filesystem::path& file, const std::vector<CookedAsset>& assets, const Json& scenes) {
  Json list = Json::array();
  std::set<std::string> seen;
  for (const CookedAsset& a : assets) {
    // Thrown before any file is touched, so an earlier catalogue survives a duplicate id.
    if (!seen.insert(a.id).second) throw CookError{file.string(), 0, "two stages made the asset " + a.id};
    Json j = {{"id", a.id}, {"kind", a.kind}, {"file", a.file}};
    // A zero size or length is left out of the entry, not written as 0.
    if (a.width > 0) j["width"] = a.width;
    if (a.height > 0) j["height"] = a.height;
    if (a.length > 0) j["length"] = a.length;
    list.push_back(std::move(j));
  }
  const Json doc = {{"assets", std::move(list)}, {"scenes", scenes}};
  std::error_code ec;
  // An error here is not examined; if the folder is missing, opening the temporary file fails and
  // is reported below.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside the target and then renamed over it, so a failed write does not leave a
  // half-written catalogue under the real name. The inner block closes the stream before the
  // rename.
  const std::filesystem::path temp = file.string() + ".part";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << doc.dump() << "\n";  // compact: the game reads it, people read the sources
    if (!out) throw CookError{file.string(), 0, "cannot write the catalogue"};
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) throw CookError{file.string(), 0, "cannot write the catalogue: " + ec.message()};
}

std::vector<std::string> unlisted_files(const std::filesystem::path& out_dir, const std::vector<CookedAsset>& assets,
                                        const Json& scenes) {
  std::set<std::string> named = {"catalogue.json", "settings.json"};
  for (const CookedAsset& a : assets) named.insert(a.file);
  for (const Json& s : scenes)
    if (s.is_object() && s.contains("file") && s["file"].is_string()) named.insert(s["file"].get<std::string>());
  std::vector<std::string> stray;
  std::error_code ec;
  // The error code form does not throw: a missing folder simply gives an empty list.
  for (auto it = std::filesystem::recursive_directory_iterator(out_dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // Uses '/' on every platform, to compare equal with the names in the catalogue.
    const std::string file = std::filesystem::relative(it->path(), out_dir, ec).generic_string();
    if (!named.count(file)) stray.push_back(file);
  }
  // Directory order is unspecified, so sorting keeps the result repeatable.
  std::sort(stray.begin(), stray.end());
  return stray;
}

}  // namespace cooker
