/*
 * Loads the application's id, links and feedback address from a JSON file. An unreadable or
 * malformed file ends the load early with empty settings. After that each entry is checked by
 * itself, so a wrong one costs a warning and leaves the others in place.
 */
#include "engine/platform/app_identity.h"

#include "engine/platform/asset_files.h"

#include <nlohmann/json.hpp>

#include "engine/platform/durable_file.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

using nlohmann::json;

void read_links(const json& doc, const std::string& where, AppSettings& settings, Log& log) {
  auto it = doc.find("links");
  if (it == doc.end()) {
    log.warning("app settings: " + where + " has no \"links\"");
    return;
  }
  if (!it->is_object()) {
    log.warning("app settings: \"links\" in " + where + " is not an object");
    return;
  }
  // Links are taken one by one: a number in place of a string is skipped with a warning, and the
  // links around it are still stored.
  for (const auto& [name, url] : it->items()) {
    if (url.is_string()) {
      settings.links[name] = url.get<std::string>();
    } else {
      log.warning("app settings: link \"" + name + "\" in " + where + " is not a string");
    }
  }
}

// Optional: only a value of the wrong type is worth a warning.
void read_feedback_address(const json& doc, const std::string& where, AppSettings& settings, Log& log) {
  // An explicit null counts as present, so it gives a warning, unlike a missing entry.
  auto it = doc.find("feedback_address");
  if (it == doc.end()) return;
  if (it->is_string()) {
    settings.feedback_address = it->get<std::string>();
  } else {
    log.warning("app settings: \"feedback_address\" in " + where + " is not a string");
  }
}

}  // namespace

std::string AppSettings::link(const std::string& name) const {
  // Uses find because operator[] is not available on a const map and would add an entry for each
  // unknown name.
  auto it = links.find(name);
  return it == links.end() ? std::string() : it->second;
}

AppSettings load_app_settings(const std::filesystem::path& path, Log& log) {
  AppSettings settings;
  const std::string where = path.string();
  // The settings ship with the game, so they are read like any content file.
  std::optional<std::string> text = read_asset_file(where);
  if (!text) {
    log.warning("app settings: " + where + " not found or not readable");
    return settings;
  }
  // With exceptions off, broken JSON comes back as a discarded value, which the next test catches
  // together with valid JSON that is not an object.
  json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    log.warning("app settings: " + where + " is not a JSON object");
    return settings;
  }
  auto id = doc.find("app_id");
  if (id != doc.end() && id->is_string()) {
    settings.app_id = id->get<std::string>();
  } else {
    // Not a reason to stop: app_id stays empty and the links are still read.
    log.warning("app settings: " + where + " has no string \"app_id\"");
  }
  read_links(doc, where, settings, log);
  read_feedback_address(doc, where, settings, log);
  return settings;
}

}  // namespace engine
