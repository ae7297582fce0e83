#pragma once
// The cooked asset catalogue: every asset the game has, by id, and the build
// list of scenes. The format is in CONTENT_FORMAT.md.
#include <string>
#include <vector>

#include "engine/scene/content_error.h"

namespace engine {

struct SceneFile {
  std::string name;
  std::string file;  // relative to the catalogue's folder, like asset files
};

struct Catalogue {
  int assets = 0;                 // entries added to the asset store
  std::vector<SceneFile> scenes;  // in build order
  std::vector<ContentError> errors;
};

// Reads the catalogue into AssetStore entries and makes the catalogue's folder
// the store's root. Wrong entries are reported and skipped.
Catalogue load_catalogue(const std::string& path);

}  // namespace engine
