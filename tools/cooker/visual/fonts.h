#pragma once
// The system fonts the art is drawn from (Debian: fonts-noto-core, fonts-noto-color-emoji).
namespace cooker {

// Naskh is the hand children learn to read first; the bold weight keeps the
// strokes thick enough to cut into pieces a small hand can drag.
inline constexpr const char* kLetterFont = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf";
inline constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

}  // namespace cooker
