#pragma once
// Cooked files live under the asset store's root. Every read goes through
// SDL_RWops so the same code reads from an Android package.
#include <string>
#include <string_view>

#include <SDL.h>

namespace engine {

// root + "/" + file, or file alone when there is no root or it is absolute.
std::string asset_file_path(std::string_view file);

// nullptr (and SDL's error set) when the file cannot be opened.
SDL_RWops* open_asset_file(std::string_view file);
// The file at exactly this path: held in memory (memory_files.h) or read
// through SDL. nullptr (and SDL's error set) when it is in neither.
SDL_RWops* open_read_only(const std::string& path);

}  // namespace engine
