#pragma once
// A copy of a cooked content folder in which one file at a time can be
// swapped for a damaged version. The copy is a tree of links to the
// original files, so making it costs nothing and the original is never
// written; a swapped file is a real file until it is put back.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/temp_folder.h"

namespace game::soak {

class ContentMirror {
 public:
  explicit ContentMirror(const std::filesystem::path& catalogue);

  std::filesystem::path catalogue() const { return folder_.path() / catalogue_name_; }
  // Of the original, by path relative to the content folder; read once.
  const std::string& text(const std::string& file);
  const nlohmann::json& document(const std::string& file);

  // `file` holds `text` until restore().
  void replace(const std::string& file, const std::string& text);
  void restore();

 private:
  std::filesystem::path source_;
  std::string catalogue_name_;
  test_support::TempFolder folder_{"damaged-content"};
  std::map<std::string, std::string> texts_;
  std::map<std::string, nlohmann::json> documents_;
  std::string replaced_;
};

}  // namespace game::soak
