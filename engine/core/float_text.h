#pragma once
// Floats to and from text, independent of the locale. The standard
// from_chars / to_chars where the library has them for floats; the browser
// build's library has them for integers only.
#include <string>
#include <string_view>

namespace engine {

// The whole text as a decimal float ("1.5", "-2", "3e4"); false when any of
// it is not, or it is out of range. No leading spaces or '+', as from_chars.
bool parse_float(std::string_view text, float& out);
// The shortest decimal text that reads back as exactly `value` (finite).
std::string shortest_float_text(float value);

}  // namespace engine
