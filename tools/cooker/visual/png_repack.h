#pragma once
// The PNG writer packs at its default effort; a sprite is written once and
// downloaded and installed many times, so its pixels are packed again at the
// most effort, the file otherwise left as it was written.
#include <string>

namespace cooker {

// `png` packed again, or false (and `png` untouched) when it is not a PNG this
// can read; kept as it is when packing again gains nothing.
bool repack_png(std::string& png);

}  // namespace cooker
