/*
 * Turns catalogue entries into file paths and template files into parsed Template assets. The
 * asset store calls the loader registered at the end when a template is first needed.
 */
#include "engine/scene/template.h"

#include <filesystem>

#include "engine/scene/content_json.h"
#include "engine/scene/content_scan.h"

namespace engine {

std::string asset_file_path(const AssetEntry& entry) {
  std::filesystem::path file(entry.file);
  const std::string& root = AssetStore::instance().root();
  if (file.is_absolute() || root.empty()) return entry.file;
  return (std::filesystem::path(root) / file).string();
}

// Ids without a catalogue entry or a file are left out. Two ids that share a file list it twice.
std::vector<std::string> template_asset_files(const Template& t) {
  ContentNeeds needs;
  scan_content(t.document(), needs);
  std::vector<std::string> files;
  for (const std::string& id : needs.assets)
    if (const AssetEntry* entry = AssetStore::instance().entry(id); entry && !entry->file.empty())
      files.push_back(asset_file_path(*entry));
  return files;
}

std::unique_ptr<Asset> load_template_asset(const AssetEntry& entry) {
  ContentErrors errors;  // logged as they are found
  std::string path = asset_file_path(entry);
  auto doc = read_content_file(path, errors);
  // A failed read gives no asset at all, so a Template always holds a document that parsed.
  if (!doc) return nullptr;
  return std::make_unique<Template>(path, std::move(*doc));
}

void register_content_loaders() { AssetStore::instance().set_loader("template", load_template_asset); }

}  // namespace engine
