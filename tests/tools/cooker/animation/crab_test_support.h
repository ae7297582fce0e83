#pragma once
// What the crab's animation tests share: where the content is, the crab's
// states with the triggers that reach them, and the shared scratch folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/asset.h"
#include "engine/scene/content_json.h"
#include "tests/support/temp_folder.h"

namespace crab_testing {

namespace fs = std::filesystem;

// The repository: as the build gives it, or else found from this file.
inline fs::path repo_root() {
#ifdef LDG_SOURCE_DIR
  return fs::path(LDG_SOURCE_DIR);
#else
  return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path().parent_path();
#endif
}
inline fs::path content_dir() { return repo_root() / "content"; }
inline fs::path clip_file(const std::string& state) {
  return content_dir() / "animations" / "anim" / "crab" / (state + ".json");
}
inline fs::path machine_file() { return content_dir() / "animations" / "machines" / "crab.json"; }
inline fs::path template_file() { return content_dir() / "templates" / "Crab.json"; }

struct CrabState {
  std::string name;     // state and clip name: anim/crab/<name>
  std::string trigger;  // what the crab controller raises to get there; empty for the initial state
  bool loops;
  std::string returns_to;  // where a one-shot goes by itself; empty for loops
};

inline const std::vector<CrabState>& crab_states() {
  static const std::vector<CrabState> states = {
      {"idle", "", true, ""},
      {"walk_in", "walkIn", true, ""},
      {"walk_out", "walkOut", true, ""},
      {"latter_given", "LatterGiven", false, "up_expression"},
      {"incircle", "Incircle", false, "idle"},
      {"updown", "updown", false, "idle"},
      {"up_expression", "upExpression", true, ""},
      {"down_expression", "downExpression", false, "idle"},
  };
  return states;
}

inline nlohmann::json read_json(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  engine::ContentErrors errors;
  auto doc = engine::parse_content(text, file.string(), errors);
  return doc ? *doc : nlohmann::json();
}

// content/art/crab/parts.json: "parts" and "swaps".
inline const nlohmann::json& crab_parts() {
  static const nlohmann::json parts = read_json(content_dir() / "art" / "crab" / "parts.json");
  return parts;
}

// Catalogue entries for the crab's sprites, read straight from the SVG files.
inline void add_crab_sprite_entries() {
  for (const auto& [name, part] : crab_parts()["parts"].items()) {
    engine::AssetStore::instance().add_entry({"art/crab/" + name, "sprite",
                                              (content_dir() / "art" / "crab" / (name + ".svg")).string(),
                                              part["size"][0].get<int>(), part["size"][1].get<int>()});
  }
}

using test_support::TempFolder;

}  // namespace crab_testing
