#pragma once
// What the cooker's tests share: the repository's content, scratch folders
// and small files written into them.
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace cooker::testing {

inline std::filesystem::path source_dir() { return LDG_SOURCE_DIR; }
inline std::filesystem::path content_dir() { return source_dir() / "content"; }
// The vector emoji the build fetched (scripts/fetch-vector-art).
inline std::filesystem::path vector_art_dir() { return LDG_VECTOR_ART_DIR; }

// Scratch folders are the shared ones.
using test_support::TempFolder;

}  // namespace cooker::testing
