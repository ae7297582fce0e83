/*
 * Reads a state machine's JSON file into an asset and logs each parse problem with the file's
 * path.
 */
#include "engine/media/state_machine_asset.h"

#include "engine/platform/log.h"
#include "engine/scene/content_json.h"
#include "engine/scene/template.h"

namespace engine {

std::unique_ptr<Asset> load_state_machine_asset(const AssetEntry& entry) {
  ContentErrors errors;  // logged as they are found
  const std::string path = asset_file_path(entry);
  auto doc = read_content_file(path, errors);
  if (!doc) return nullptr;
  auto asset = std::make_unique<StateMachineAsset>();
  std::vector<std::string> problems;
  // No field context is passed, so clip ids are not checked against the known assets here.
  // Problems alone do not reject the file.
  bool ok = parse_state_machine(*doc, asset->desc, problems);
  for (const auto& p : problems) log().warning(path + ": " + p);
  if (!ok) return nullptr;
  return asset;
}

void register_state_machine_loader() { AssetStore::instance().set_loader("state_machine", load_state_machine_asset); }

}  // namespace engine
