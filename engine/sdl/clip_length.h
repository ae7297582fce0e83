#pragma once
// A sound file's true length, from the decoded sound (for the content
// cooker, which stores it in the catalogue).
#include <string>

namespace engine {

// Seconds; 0 (and a warning) when the file cannot be decoded.
double clip_length_seconds(const std::string& path);

}  // namespace engine
