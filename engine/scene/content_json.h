#pragma once
// Reading content JSON with the place of a syntax error. Touches no scene
// object, so the loading thread may use it.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/content_error.h"

namespace engine {

// Parses JSON text (comments allowed); nothing and one error naming `file`,
// line and column when it is broken.
std::optional<nlohmann::json> parse_content(std::string_view text, const std::string& file, ContentErrors& errors);

// Reads and parses a file; nothing and one error when it cannot be read or is broken.
std::optional<nlohmann::json> read_content_file(const std::string& path, ContentErrors& errors);

}  // namespace engine
