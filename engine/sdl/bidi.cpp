/*
 * Works out display order in two steps: analyse_paragraph finds a paragraph's base direction and a
 * level per character, and reorder_line turns those into places on one line. Both functions exist
 * twice, and the presence of fribidi's header at build time picks the pair. Places in a BidiLine
 * count from the line's start, not the paragraph's.
 */
#include "engine/sdl/bidi.h"

#include <algorithm>
#include <numeric>

#if __has_include(<fribidi.h>)
#include <fribidi.h>
#define LDG_HAVE_FRIBIDI 1
#endif

namespace engine {

#ifdef LDG_HAVE_FRIBIDI

BidiParagraph analyse_paragraph(std::u32string text) {
  BidiParagraph p;
  p.text = std::move(text);
  const auto n = static_cast<FriBidiStrIndex>(p.text.size());
  p.levels.assign(p.text.size(), 0);
  p.types.assign(p.text.size(), 0);
  if (n == 0) return p;
  const auto* str = reinterpret_cast<const FriBidiChar*>(p.text.data());
  // bidi.h does not use fribidi's types, so the arrays are cast; that works only while both
  // element types have the same width.
  auto* types = reinterpret_cast<FriBidiCharType*>(p.types.data());
  std::vector<FriBidiBracketType> brackets(p.text.size());
  std::vector<FriBidiLevel> levels(p.text.size());
  fribidi_get_bidi_types(str, n, types);
  fribidi_get_bracket_types(str, n, types, brackets.data());
  // A neutral base asks fribidi to take the direction from the text; the call writes its finding
  // back here.
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types, brackets.data(), n, &base, levels.data()) == 0) {
    return p;  // out of memory: show it left to right rather than nothing
  }
  p.rtl = FRIBIDI_IS_RTL(base);
  for (std::size_t i = 0; i < levels.size(); ++i) p.levels[i] = static_cast<std::uint8_t>(levels[i]);
  return p;
}

BidiLine reorder_line(const BidiParagraph& p, std::size_t start, std::size_t end) {
  BidiLine line;
  end = std::min(end, p.text.size());
  if (start >= end) return line;
  const std::size_t len = end - start;
  // fribidi works on whole-paragraph arrays with an offset; the line rules
  // change levels in place, so work on copies.
  std::vector<FriBidiLevel> levels(p.levels.begin(), p.levels.end());
  std::vector<FriBidiStrIndex> map(p.text.size());
  std::iota(map.begin(), map.end(), 0);
  FriBidiParType base = p.rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  const auto* types = reinterpret_cast<const FriBidiCharType*>(p.types.data());
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types, static_cast<FriBidiStrIndex>(len),
                           static_cast<FriBidiStrIndex>(start), base, levels.data(), nullptr, map.data()) == 0) {
    // A failed call may have left the map half changed, so it is reset to the logical order.
    std::iota(map.begin(), map.end(), 0);
  }
  line.levels.resize(len);
  line.visual_index.resize(len);
  // The map leads from place to character, and callers need the reverse. With start 4 and
  // map[4..6] = 6, 5, 4, visual_index becomes 2, 1, 0.
  for (std::size_t v = 0; v < len; ++v) {
    std::size_t logical = static_cast<std::size_t>(map[start + v]);
    line.visual_index[logical - start] = static_cast<int>(v);
  }
  for (std::size_t i = 0; i < len; ++i) line.levels[i] = static_cast<std::uint8_t>(levels[start + i]);
  return line;
}

#else  // no libfribidi: one direction per paragraph

namespace {
bool is_rtl_letter(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
bool is_ltr_letter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c < 0x590);
}
}  // namespace

// The first letter of either set decides. Digits and spaces are passed over, so "12 abc" is left
// to right, as is text without letters.
BidiParagraph analyse_paragraph(std::u32string text) {
  BidiParagraph p;
  p.text = std::move(text);
  for (char32_t c : p.text) {
    if (is_rtl_letter(c)) {
      p.rtl = true;
      break;
    }
    if (is_ltr_letter(c)) break;
  }
  p.levels.assign(p.text.size(), p.rtl ? 1 : 0);
  p.types.assign(p.text.size(), 0);
  return p;
}

BidiLine reorder_line(const BidiParagraph& p, std::size_t start, std::size_t end) {
  BidiLine line;
  end = std::min(end, p.text.size());
  if (start >= end) return line;
  const std::size_t len = end - start;
  line.levels.assign(len, p.rtl ? 1 : 0);
  line.visual_index.resize(len);
  // Mirrors the whole line when right to left: four characters get places 3, 2, 1, 0.
  for (std::size_t i = 0; i < len; ++i) line.visual_index[i] = static_cast<int>(p.rtl ? len - 1 - i : i);
  return line;
}

#endif

}  // namespace engine
