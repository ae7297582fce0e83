/*
 * Fills the shared AssetStore from a catalogue document and returns the scene list, the number of
 * entries added and the problems met. load_catalogue reads the document, passes each asset element
 * through read_asset and then hands the scene list to read_scenes. They all report into one
 * ContentErrors, which is moved into the result on each return path. A bad asset is dropped, but a
 * bad scene keeps an empty slot because scenes are known by position.
 */
#include "engine/scene/catalogue.h"

#include <filesystem>

#include "engine/core/asset.h"
#include "engine/scene/content_json.h"

namespace engine {

// The same alias as type_registry.h's, which a batch may put before this file.
using Json = nlohmann::json;

namespace {

// Reads an optional key into `out`; false (reported) when it has the wrong type.
template <class T>
bool optional_key(const Json& j, const char* key, T& out, bool (Json::*is)() const noexcept, const char* expected,
                  ContentErrors& errors, const std::string& file, const std::string& where) {
  auto it = j.find(key);
  // Only a missing key counts as absent. A key present with null goes on to the type test and is
  // reported.
  if (it == j.end()) return true;
  if (!((*it).*is)()) {
    errors.add(file, where, key, std::string("expected ") + expected);
    return false;
  }
  out = it->get<T>();
  return true;
}

bool read_asset(const Json& j, AssetEntry& e, ContentErrors& errors, const std::string& file,
                const std::string& where) {
  if (!j.is_object()) {
    errors.add(file, where, "", "expected an object with id, kind and file");
    return false;
  }
  // All three keys are checked before any is read, because operator[] on a const Json must not be
  // given a missing key.
  for (const char* key : {"id", "kind", "file"}) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
      errors.add(file, where, key, "expected a non-empty string");
      return false;
    }
  }
  e.id = j["id"].get<std::string>();
  e.kind = j["kind"].get<std::string>();
  e.file = j["file"].get<std::string>();
  const std::string at = e.id;
  // The && chain stops at the first wrong type, so an entry gets at most one error here and is
  // then dropped whole. A width of 2.5 is refused, while a length of 2.5 is accepted.
  return optional_key(j, "width", e.width, &Json::is_number_integer, "a whole number", errors, file, at) &&
         optional_key(j, "height", e.height, &Json::is_number_integer, "a whole number", errors, file, at) &&
         optional_key(j, "length", e.length, &Json::is_number, "a number of seconds", errors, file, at);
}

void read_scenes(const Json& list, Catalogue& out, ContentErrors& errors, const std::string& file) {
  if (!list.is_array()) {
    errors.add(file, "", "scenes", "expected a list");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    const std::string where = "scenes[" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string()) {
      // A hole in the build list would shift every later index, so keep the slot.
      errors.add(file, where, "", "expected {\"name\": ..., \"file\": ...}; the scene will be empty");
      out.scenes.push_back({"", ""});
      continue;
    }
    out.scenes.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
  }
}

}  // namespace

Catalogue load_catalogue(const std::string& path) {
  Catalogue out;
  ContentErrors errors;
  auto doc = read_content_file(path, errors);
  if (!doc) {
    out.errors = errors.take();
    return out;
  }
  if (!doc->is_object()) {
    errors.add(path, "", "", "expected an object with \"assets\"");
    out.errors = errors.take();
    return out;
  }
  AssetStore& store = AssetStore::instance();
  // The root changes only once the document has proved to be an object, so a failed read leaves
  // the old one. For "data/catalogue.json" it becomes "data".
  store.set_root(std::filesystem::path(path).parent_path().string());
  if (auto it = doc->find("assets"); it == doc->end() || !it->is_array()) {
    errors.add(path, "", "assets", "expected a list of assets");
  } else {
    for (std::size_t i = 0; i < it->size(); ++i) {
      AssetEntry e;
      if (!read_asset((*it)[i], e, errors, path, "assets[" + std::to_string(i) + "]")) continue;
      // This lookup must come before add_entry, which would make the id known and takes the moved
      // entry. A repeated id still adds to the count.
      if (store.entry(e.id)) errors.add(path, e.id, "id", "listed twice; the later entry wins");
      store.add_entry(std::move(e));
      ++out.assets;
    }
  }
  if (auto it = doc->find("scenes"); it != doc->end()) read_scenes(*it, out, errors, path);
  out.errors = errors.take();
  return out;
}

}  // namespace engine
