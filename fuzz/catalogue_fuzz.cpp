// The cooked asset catalogue, read from any bytes. Beyond not crashing, the
// reader keeps the promises of CONTENT_FORMAT.md: a broken scene entry keeps
// its slot in the build list, every well-formed asset entry is in the store
// (the later one wins for a repeated id), and every problem names the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/scene/catalogue.h"
#include "fuzz/fuzz_support.h"

namespace {

using Json = nlohmann::json;

bool non_empty_string(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() && !it->get<std::string>().empty();
}

bool optional_is(const Json& j, const char* key, bool (Json::*is)() const noexcept) {
  auto it = j.find(key);
  return it == j.end() || ((*it).*is)();
}

// The entries the format says must be kept, by id: the last well-formed one.
std::map<std::string, const Json*> well_formed_assets(const Json& doc) {
  std::map<std::string, const Json*> out;
  auto list = doc.find("assets");
  if (list == doc.end() || !list->is_array()) return out;
  for (const Json& a : *list) {
    if (!a.is_object() || !non_empty_string(a, "id") || !non_empty_string(a, "kind") || !non_empty_string(a, "file"))
      continue;
    if (!optional_is(a, "width", &Json::is_number_integer) || !optional_is(a, "height", &Json::is_number_integer) ||
        !optional_is(a, "length", &Json::is_number))
      continue;
    out[a["id"].get<std::string>()] = &a;
  }
  return out;
}

// Loads an entry only when its file is inside the scratch folder: a fuzzed
// path could name a device that never ends.
bool stays_inside(const std::string& file) {
  if (file.empty() || file.front() == '/') return false;
  for (const auto& part : std::filesystem::path(file))
    if (part == "..") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::instance();
  scratch.empty();
  const std::string_view bytes = fuzz::as_text(data, size);
  const std::string path = scratch.write("catalogue.json", bytes).string();

  engine::AssetStore& store = engine::AssetStore::instance();
  store.clear();
  fuzz::register_engine();
  engine::Catalogue cat = engine::load_catalogue(path);

  for (const engine::ContentError& e : cat.errors)
    if (e.file != path) fuzz::fail("a catalogue error names \"" + e.file + "\": " + engine::to_string(e));
  if (static_cast<std::size_t>(cat.assets) < store.entries().size())
    fuzz::fail("more entries in the store than the catalogue says it added");

  Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_object()) {
    if (store.root() != scratch.path().string()) fuzz::fail("the store's root is not the catalogue's folder");
    if (auto scenes = doc.find("scenes");
        scenes != doc.end() && scenes->is_array() && scenes->size() != cat.scenes.size())
      fuzz::fail("the build list has " + std::to_string(cat.scenes.size()) + " scenes for " +
                 std::to_string(scenes->size()) + " entries");
    for (const auto& [id, j] : well_formed_assets(doc)) {
      const engine::AssetEntry* e = store.entry(id);
      if (!e) fuzz::fail("well-formed asset \"" + id + "\" is missing");
      if (e->kind != (*j)["kind"].get<std::string>() || e->file != (*j)["file"].get<std::string>())
        fuzz::fail("asset \"" + id + "\" is not the later of its entries");
    }
  }

  // Each kind's loader on what was listed (the catalogue file itself is the one file there).
  for (const auto& [id, entry] : store.entries())
    if (stays_inside(entry.file)) (void)store.find(id);

  store.clear();
  fuzz::drop_log_lines();
  return 0;
}
