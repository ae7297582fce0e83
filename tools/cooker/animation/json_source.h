#pragma once
// Content JSON as the animation and template stages read it: found under a
// folder, parsed the way the game parses it (comments allowed), and written
// compact into the cooked tree when it changed.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/cooker/cook_context.h"

namespace cooker {

struct JsonSource {
  std::filesystem::path path;
  std::string name;  // relative to the folder, '/'-separated, without ".json": "anim/crab/idle"
};

// Every *.json under `folder`, sorted by name; none when the folder is missing.
std::vector<JsonSource> json_sources_under(const std::filesystem::path& folder);

// The parsed file; a CookError naming the file and the line of a syntax error.
nlohmann::json read_json_source(const std::filesystem::path& file);

// Writes `doc`, parsed from `from`, to `to` (making folders) unless `to` is
// newer and not forced: compact and without comments, as the game parses it the same.
void write_cooked_json(const nlohmann::json& doc, const std::filesystem::path& from, const std::filesystem::path& to,
                       bool force);

}  // namespace cooker
