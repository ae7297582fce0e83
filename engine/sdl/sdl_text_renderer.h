#pragma once
// Labels to pixels: lays a UTF-8 label out (bidi runs, font fallback,
// wrapping, alignment) and draws it on a transparent surface.
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdl/font_library.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/text_layout.h"

namespace engine {

class SdlTextRenderer {
 public:
  explicit SdlTextRenderer(std::string font_root = FontLibrary::kDefaultRoot) : fonts_(std::move(font_root)) {}

  FontLibrary& fonts() { return fonts_; }

  // The layout alone (sizes, runs in visual order). Its font pointers stay
  // valid until the next render() call.
  std::optional<TextLayout> layout(std::string_view utf8, const TextStyle& style);

  // The label in `color` on transparent pixels, block-sized (widest line by
  // all lines), ARGB8888. nullptr when there is nothing to draw or its font
  // is missing.
  SurfacePtr render(std::string_view utf8, const TextStyle& style, SDL_Color color);
  SurfacePtr render(const TextLayout& layout, SDL_Color color);

 private:
  FontLibrary fonts_;
};

}  // namespace engine
