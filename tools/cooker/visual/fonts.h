#pragma once
// The system font the letter art is drawn from (Debian: fonts-noto-core).
namespace cooker {

// Naskh is the hand children learn to read first; the bold weight keeps the
// strokes thick enough to cut into pieces a small hand can drag.
inline constexpr const char* kLetterFont = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf";

}  // namespace cooker
