/*
 * Opens the emoji font and turns a UTF-8 emoji into a cropped picture, which can then be scaled
 * onto a square canvas. render() decodes the text, checks its first code point against the font,
 * draws it with the presentation selector added where needed, and copies out the inked box. A font
 * that will not open is reported as a CookError, an emoji that will not draw as a std::string, so
 * callers need to handle both.
 */
#include "tools/cooker/visual/emoji_render.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

// The lead byte gives the length and the first bits, and each following byte adds six more. F0 9F
// 9B B3 has length 4 and goes 0, 0x1F, 0x7DB, 0x1F6F3.
std::vector<std::uint32_t> code_points(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    std::uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string hex_cp(std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", cp);
  return buf;
}

}  // namespace

std::string with_emoji_presentation(const std::string& emoji) {
  static constexpr std::uint32_t kTextStyle[] = {0x1F6F3, 0x1F573, 0x1F3DD, 0x26F0, 0x1F5FA, 0x1F43F, 0x1F56F, 0x1F3D6,
                                                 0x1F32B, 0x2708,  0x1F6E3, 0x2709, 0x2601,  0x270F,  0x260E,  0x1F54A};
  const auto cps = code_points(emoji);
  // An emoji that already carries a selector, or is a joined sequence, has more than one code
  // point and is returned unchanged.
  if (cps.size() != 1) return emoji;
  if (std::find(std::begin(kTextStyle), std::end(kTextStyle), cps[0]) == std::end(kTextStyle)) return emoji;
  return emoji + "\xEF\xB8\x8F";
}

EmojiFont::EmojiFont(const std::filesystem::path& file) : file_(file) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) throw CookError{file.string(), 0, TTF_GetError()};
  // A bitmap font's size argument picks one of its strikes; this font has one.
  font_ = TTF_OpenFont(file.string().c_str(), 0);
  if (!font_) throw CookError{file.string(), 0, std::string("cannot open the emoji font: ") + TTF_GetError()};
}

EmojiFont::~EmojiFont() {
  if (font_) TTF_CloseFont(font_);
}

Image EmojiFont::render(const std::string& emoji) const {
  const auto cps = code_points(emoji);
  if (cps.empty()) throw std::string("an empty emoji");
  if (!TTF_GlyphIsProvided32(font_, cps[0])) throw "emoji " + hex_cp(cps[0]) + " is not in " + file_.string();
  engine::SurfacePtr s(TTF_RenderUTF8_Blended(font_, with_emoji_presentation(emoji).c_str(), {255, 255, 255, 255}));
  if (!s) throw std::string("cannot draw the emoji: ") + TTF_GetError();
  Image full = image_from_surface(s.get());
  // The width test below uses this inked width: at a font height of 128 the limit is 179.2, so one
  // picture 136 wide passes and two side by side do not.
  const Box ink = ink_box(alpha_of(full), 0);
  if (ink.empty()) throw std::string("the emoji draws nothing");
  // A sequence the font does not join comes out as several pictures in a row.
  if (ink.width() > 1.4 * TTF_FontHeight(font_))
    throw "the sequence " + hex_cp(cps[0]) + "... draws as several pictures, not one";
  Image out(ink.width(), ink.height());
  for (int y = 0; y < ink.height(); ++y)
    for (int x = 0; x < ink.width(); ++x) out.at(x, y) = full.at(ink.x0 + x, ink.y0 + y);
  return out;
}

// The tightest of the three limits wins. A 136×128 picture in a box of 400 could grow 2.94 times,
// but the default limit of 2 makes it 272×256; in a box of 200 it becomes 200×188.
Image fit_picture(const Image& picture, int canvas, int box, double max_scale) {
  const double scale =
      std::min({static_cast<double>(box) / picture.width, static_cast<double>(box) / picture.height, max_scale});
  const int w = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(picture.height * scale)));
  Image out(canvas, canvas);
  draw_over(out, resample(picture, w, h), (canvas - w) / 2, (canvas - h) / 2);
  return out;
}

}  // namespace cooker
