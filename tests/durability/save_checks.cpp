/*
 * Gives the durability checks their common ground: the indexed list of preference keys, the
 * failure tally, raw file access, and the store seen from outside through its JSON file and its
 * log lines.
 */
#include "tests/durability/save_checks.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/platform/preferences.h"

namespace durability {

// The order is part of the contract: the kill trials send keys by index. A progress mark sits at
// (family - 1) * 30 + ordinal, so index 35 is "AlphabetProgress25", and 4 * 30 marks fill 0 to
// 119, matching kProgressKeys. The settings start at 120.
const std::vector<std::string>& game_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int family = 1; family <= 4; ++family)
      for (int ordinal = 0; ordinal <= 29; ++ordinal)
        k.push_back("AlphabetProgress" + std::to_string(family) + std::to_string(ordinal));
    for (const char* s : {"Language", "bgSoundOff", "SoundOff", "rated", "PlayedFrames", "تقدم الحرف"}) {
      k.push_back(s);
    }
    return k;
  }();
  return keys;
}

void Checks::expect(bool ok, const std::string& what) {
  if (ok) return;
  ++failures_;
  std::cout << "  FAILED: " << what << "\n";
}

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

void write_file(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

std::optional<Values> values_on_disk(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / engine::Preferences::file_name;
  std::error_code ec;
  // symlink_status does not follow links, so a link at this path counts as no file. With the error
  // code passed, a missing file does not throw.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which the object test below turns
  // away.
  nlohmann::json doc = nlohmann::json::parse(read_file(file), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  Values values;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_number_integer()) return std::nullopt;
    values[key] = value.get<int>();
  }
  return values;
}

std::vector<std::string> take_store_lines() {
  std::vector<std::string> lines;
  for (const engine::LogLine& line : engine::log().take_lines())
    if (line.text.rfind("preferences:", 0) == 0) lines.push_back(line.text);
  return lines;
}

}  // namespace durability
