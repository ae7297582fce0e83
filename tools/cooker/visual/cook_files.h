#pragma once
// Bookkeeping shared by the picture stages: where sprites go, their catalogue
// entries, and the small "recipe" files that make a change to one row of the
// letters table redo only that row's art.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/cooker/cook_context.h"
#include "tools/cooker/visual/image.h"

namespace cooker {

// "letters/1/outline" → "sprites/letters/1/outline.png" (relative to the output folder).
std::string sprite_file(const std::string& id);
CookedAsset sprite_entry(const std::string& id, int width, int height);
CookedAsset sprite_entry(const std::string& id, const std::string& file, int width, int height);

// Writes `text` to the file unless it already holds exactly that, so its time
// changes only when the recipe does. Throws a CookError when it cannot write.
void write_if_changed(const std::filesystem::path& file, const std::string& text);
void write_file(const std::filesystem::path& file, const std::string& text);

// True when every output exists and is newer than the inputs (and the cooker).
bool all_up_to_date(const CookContext& ctx, const std::vector<std::filesystem::path>& outputs,
                    const std::vector<std::filesystem::path>& inputs);

// Saves a sprite, throwing a CookError that names `source` on failure.
void save_sprite(const Image& image, const std::filesystem::path& file, const std::string& source);

}  // namespace cooker
