#pragma once
// Reading files that ship with the game (content, catalogue, settings).
// On a phone they live inside the app package, so the SDL layer installs a
// reader that goes through SDL's file abstraction; headless tools and tests
// read the plain file system. Safe to call from the loading thread.
#include <functional>
#include <optional>
#include <string>

namespace engine {

using AssetFileReader = std::function<std::optional<std::string>(const std::string& path)>;

// Installs the reader (once, at start-up, before any loading starts).
void set_asset_file_reader(AssetFileReader reader);
// The whole file, or nothing when it cannot be read.
// Files held in memory (memory_files.h) are found first.
std::optional<std::string> read_asset_file(const std::string& path);
// Held in memory or a regular file on disk.
bool asset_file_exists(const std::string& path);

}  // namespace engine
