#pragma once
// UTF-8 <-> code points for the text shaper. Broken bytes become U+FFFD so a
// bad label still draws something instead of vanishing.
#include <string>
#include <string_view>

namespace engine {

std::u32string utf8_decode(std::string_view text);
std::string utf8_encode(std::u32string_view text);

}  // namespace engine
