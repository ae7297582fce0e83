#pragma once
// content/animal_rewards.tsv: how each letter's animal celebrates once it is
// built, a motion (a clip of content/animations/anim/animal/) and a call
// (a sound, or a phrase spoken in the child's language).
#include <filesystem>
#include <string>

#include "tools/cooker/letters_table.h"

namespace cooker {

struct CookError;

// Fills every row's animal_motion and animal_call from the table; on a
// problem returns false with the file, line and what is wrong. Motions and
// sounds must exist under `content_dir`.
bool read_animal_rewards(const std::filesystem::path& content_dir, LettersTable& letters, CookError& error);

// The clip id of a call in one language ("en", "ar"): "sfx/<name>" as it is,
// "phrase:<id>" as "voice/<lang>/<id>". Empty for no call.
std::string call_clip(const std::string& call, const std::string& lang);
// The animation clip of a motion: "anim/animal/<motion>".
std::string motion_clip(const std::string& motion);

}  // namespace cooker
