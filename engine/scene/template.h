#pragma once
// A template: an authored object tree kept as parsed JSON, of which the game
// makes instances (the per-letter boards). Parsed once, when first asked for.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"

namespace engine {

class Template : public Asset {
 public:
  Template(std::string file, nlohmann::json document) : file_(std::move(file)), document_(std::move(document)) {}
  const std::string& file() const { return file_; }
  // {"objects": [ one root object ]}
  const nlohmann::json& document() const { return document_; }

 private:
  std::string file_;
  nlohmann::json document_;
};

// The path of an entry's file: absolute paths as they are, others under the store's root.
std::string asset_file_path(const AssetEntry& entry);

// The files of the catalogued assets an instance of the template draws and
// plays (its templates' own are not followed), as asset_file_path gives them.
std::vector<std::string> template_asset_files(const Template& t);

// Loader for catalogue entries of kind "template": reads and parses the file;
// nothing (and a warning in the log) when it cannot. Safe off the main thread.
std::unique_ptr<Asset> load_template_asset(const AssetEntry& entry);

// Registers the loaders of the content kinds this folder defines.
void register_content_loaders();

}  // namespace engine
