#pragma once
// Pictures from the colour emoji font. It has one bitmap size (136×128), so
// pictures are scaled up from it smoothly, never beyond about twice.
#include <filesystem>
#include <memory>
#include <string>

#include "tools/cooker/visual/image.h"

typedef struct _TTF_Font TTF_Font;

namespace cooker {

class EmojiFont {
 public:
  // Throws a CookError naming the font when it cannot be opened.
  explicit EmojiFont(const std::filesystem::path& file);
  ~EmojiFont();
  EmojiFont(const EmojiFont&) = delete;
  EmojiFont& operator=(const EmojiFont&) = delete;

  // The emoji (UTF-8) at the font's own size, cropped to its ink. Throws a
  // plain message (std::string) when the font lacks it or cannot draw it as one picture.
  Image render(const std::string& emoji) const;

 private:
  TTF_Font* font_ = nullptr;
  std::filesystem::path file_;
};

// Adds the emoji presentation selector to the code points that are drawn as
// text by default (LETTERS_NOTES.md lists them).
std::string with_emoji_presentation(const std::string& emoji);

// The picture centred on a canvas, scaled to fit `box` but at most `max_scale`.
Image fit_picture(const Image& picture, int canvas, int box, double max_scale = 2.0);

}  // namespace cooker
