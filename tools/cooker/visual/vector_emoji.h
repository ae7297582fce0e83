#pragma once
// Pictures drawn from a folder of vector emoji, one SVG per picture named by
// its code points in lowercase hex joined by '-' ("1f40a.svg"). Each picture
// is rasterised at the size it is used at, never scaled from a bitmap.
#include <filesystem>
#include <string>

#include "tools/cooker/visual/image.h"

namespace cooker {

// A picture on its canvas and where the SVG's own units landed on it:
// canvas pixel = svg unit * scale + offset.
struct VectorPicture {
  Image image;
  double scale = 1;
  double offset_x = 0, offset_y = 0;
};

class VectorEmoji {
 public:
  explicit VectorEmoji(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The SVG file of the emoji (UTF-8). Throws a plain message (std::string)
  // when the folder has none; a text-style selector (U+FE0F) may be left out.
  std::filesystem::path file_for(const std::string& emoji) const;

  // The emoji's ink fitted into `box` pixels, centred on a canvas × canvas
  // image. Throws a plain message when it cannot be drawn.
  VectorPicture render(const std::string& emoji, int canvas, int box) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The file stem of an emoji: "🐊" → "1f40a"; without selectors U+FE0F unless asked.
std::string emoji_file_stem(const std::string& emoji, bool keep_selectors);

}  // namespace cooker
