/*
 * Breaks UTF-8 text into positioned lines of runs, each run having one font and one direction. The
 * text is decoded, split into paragraphs and given bidi levels; Shaper then measures stretches of
 * words to choose the breaks and builds each line in screen order. Lines are stacked and aligned
 * at the end, once the widest is known. Direction and script are settings on the shared TTF font,
 * so prepare_font_for_run() must come before each measuring or drawing of a run.
 */
#include "engine/sdl/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/bidi.h"
#include "engine/sdl/utf8.h"

namespace engine {

namespace {

bool is_arabic(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool is_hebrew(char32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Characters that must stay in the run of the character before them, or
// shaping breaks (vowel marks off their letter, a joiner losing its effect).
bool attaches_to_previous(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08FF) || c == 0x200C || c == 0x200D ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 ||
         (c >= 0xE0020 && c <= 0xE007F);
}

// Holds a reference to the font list, which must outlive it and must not be empty: index 0 is the
// fallback for glyphs and for line metrics.
struct Shaper {
  const std::vector<SizedFont>& fonts;

  int pick_font(char32_t c, int previous) const {
    // Spaces and attached marks stay with the font before them, so a gap between words does not
    // split a run. A negative `previous` means there is no run to continue.
    if (previous >= 0 && (attaches_to_previous(c) || is_space(c))) return previous;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      // A one-size (emoji) fallback also has digits and spaces; keep those
      // in the text fonts.
      if (i > 0 && fonts[i].scale != 1.0f && c < 0x2000) continue;
      if (TTF_GlyphIsProvided32(fonts[i].font, c)) return static_cast<int>(i);
    }
    return 0;  // nobody has it: the own font draws its missing-glyph box
  }

  void measure(TextRun& run) const {
    // The shaped width depends on direction and script, so they are set before the text is sized.
    prepare_font_for_run(run);
    int w = 0, h = 0;
    std::string utf8 = utf8_encode(run.text);
    // Text that cannot be sized counts as zero wide, and the rest of the line is still laid out.
    if (TTF_SizeUTF8(run.font.font, utf8.c_str(), &w, &h) != 0) w = 0;
    run.width = static_cast<int>(std::lround(static_cast<float>(w) * run.font.scale));
    run.ascent = static_cast<int>(std::lround(static_cast<float>(TTF_FontAscent(run.font.font)) * run.font.scale));
    run.height = static_cast<int>(std::lround(static_cast<float>(TTF_FontHeight(run.font.font)) * run.font.scale));
  }

  // Runs of [start, end) in logical order, split where the direction or
  // the font changes.
  std::vector<TextRun> runs(const std::u32string& text, const std::vector<std::uint8_t>& levels, std::size_t start,
                            std::size_t end) const {
    std::vector<TextRun> out;
    int previous_font = -1;
    int previous_level = -1;
    for (std::size_t i = start; i < end; ++i) {
      char32_t c = text[i];
      // Joins the run before it whatever its own level or font. At the very start of the range
      // there is no such run, so the mark opens one.
      if (attaches_to_previous(c) && !out.empty()) {
        out.back().text.push_back(c);
        continue;
      }
      // `levels` starts at the range while `text` is the whole paragraph, hence the offset.
      int level = levels[i - start];
      int font = pick_font(c, level == previous_level ? previous_font : -1);
      if (out.empty() || font != previous_font || level != previous_level) {
        TextRun run;
        run.font = fonts[static_cast<std::size_t>(font)];
        run.font_index = font;
        // Odd bidi levels read right to left, even ones left to right.
        run.rtl = (level & 1) != 0;
        out.push_back(std::move(run));
      }
      out.back().text.push_back(c);
      previous_font = font;
      previous_level = level;
    }
    // Measured once the runs are complete, because joined letters and kerning make a run's width
    // differ from the sum of its characters.
    for (TextRun& run : out) measure(run);
    return out;
  }

  // The order of runs on screen does not change the sum of their widths, so the reordering is left
  // to line().
  int width(const BidiParagraph& p, std::size_t start, std::size_t end) const {
    std::vector<std::uint8_t> levels(p.levels.begin() + start, p.levels.begin() + end);
    int w = 0;
    for (const TextRun& run : runs(p.text, levels, start, end)) w += run.width;
    return w;
  }

  // Splits into runs in reading order, then sorts them by screen position and places them from x =
  // 0.
  TextLine line(const BidiParagraph& p, std::size_t start, std::size_t end) const {
    TextLine line;
    BidiLine order = reorder_line(p, start, end);
    std::vector<TextRun> logical = runs(p.text, order.levels, start, end);
    // A run's place on screen is that of its leftmost character.
    std::vector<std::pair<int, std::size_t>> keys;
    std::size_t offset = 0;
    for (std::size_t r = 0; r < logical.size(); ++r) {
      // For four left-to-right characters and then three right-to-left ones, the second run has
      // screen places 6, 5, 4 and so the key 4.
      int key = order.visual_index[offset];
      for (std::size_t k = 0; k < logical[r].text.size(); ++k) key = std::min(key, order.visual_index[offset + k]);
      keys.push_back({key, r});
      offset += logical[r].text.size();
    }
    std::sort(keys.begin(), keys.end());
    int x = 0;
    for (auto& [key, r] : keys) {
      TextRun& run = logical[r];
      run.x = x;
      x += run.width;
      line.ascent = std::max(line.ascent, run.ascent);
      line.runs.push_back(std::move(run));
    }
    line.width = x;
    int descent = 0;
    for (const TextRun& run : line.runs) descent = std::max(descent, run.height - run.ascent);
    const SizedFont& own = fonts.front();
    int own_skip = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(own.font)) * own.scale));
    // A blank line has no runs to take a height from, so the own font supplies it. TTF reports the
    // descent as a negative number, hence the sign change.
    if (line.runs.empty()) {
      line.ascent = static_cast<int>(std::lround(static_cast<float>(TTF_FontAscent(own.font)) * own.scale));
      descent = static_cast<int>(std::lround(static_cast<float>(-TTF_FontDescent(own.font)) * own.scale));
    }
    // At least the own font's line skip, and more when a fallback font reaches higher or lower.
    line.height = std::max(own_skip, line.ascent + descent);
    return line;
  }
};

std::vector<std::u32string> split_paragraphs(const std::u32string& text) {
  // Starts with one paragraph, so empty text gives one empty line and a closing line break gives
  // an extra one.
  std::vector<std::u32string> out(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The pair \r\n is one break: the \r is skipped and the \n ends the paragraph.
    if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
    if (c == U'\n' || c == U'\r' || c == 0x2029) {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

// A stretch of nothing but spaces comes back as `start`, an empty range.
std::size_t trim_spaces(const std::u32string& text, std::size_t start, std::size_t end) {
  while (end > start && is_space(text[end - 1])) --end;
  return end;
}

}  // namespace

void prepare_font_for_run(const TextRun& run) {
  TTF_SetFontDirection(run.font.font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  const char* script = "Latn";
  // The first Arabic or Hebrew character decides the script; digits and punctuation before it do
  // not.
  for (char32_t c : run.text) {
    if (is_arabic(c)) {
      script = "Arab";
      break;
    }
    if (is_hebrew(c)) {
      script = "Hebr";
      break;
    }
  }
  TTF_SetFontScriptName(run.font.font, script);
}

std::optional<TextLayout> layout_text(FontLibrary& fonts, std::string_view utf8, const TextStyle& style) {
  std::vector<SizedFont> family = fonts.fonts(style.family, style.pixel_size);
  if (family.empty()) return std::nullopt;
  Shaper shaper{family};
  TextLayout layout;
  for (std::u32string& text : split_paragraphs(utf8_decode(utf8))) {
    // Levels are worked out for the whole paragraph before it is broken, since text beyond a break
    // can affect a character's direction.
    BidiParagraph p = analyse_paragraph(std::move(text));
    const std::size_t n = p.text.size();
    // Break opportunities: after each stretch of spaces.
    std::vector<std::size_t> word_ends;
    for (std::size_t i = 0; i < n; ++i) {
      // For "ab  cd" the ends are 4 and 6: spaces belong to the word before them.
      if (is_space(p.text[i]) && (i + 1 == n || !is_space(p.text[i + 1]))) word_ends.push_back(i + 1);
    }
    // Adds the last word, and for an empty paragraph a single end at 0, so that it still yields a
    // line.
    if (word_ends.empty() || word_ends.back() != n) word_ends.push_back(n);
    std::size_t line_start = 0, w = 0;
    while (w < word_ends.size()) {
      // Taken without measuring, so a word wider than wrap_width gets a line of its own and sticks
      // out, and the loop moves on each time.
      std::size_t line_end = word_ends[w++];  // a line holds at least one word
      if (style.wrap_width <= 0) {
        line_end = n;
        w = word_ends.size();
      } else {
        while (w < word_ends.size() &&
               shaper.width(p, line_start, trim_spaces(p.text, line_start, word_ends[w])) <= style.wrap_width) {
          line_end = word_ends[w++];
        }
      }
      layout.lines.push_back(shaper.line(p, line_start, trim_spaces(p.text, line_start, line_end)));
      line_start = line_end;
    }
  }
  int y = 0;
  for (TextLine& line : layout.lines) {
    layout.width = std::max(layout.width, line.width);
    line.y = y;
    y += line.height;
  }
  layout.height = y;
  // Aligned within the widest line, not within wrap_width. Beside a line of 100, one of 60 has
  // room 40: x is 20 centred and 40 at the right.
  for (TextLine& line : layout.lines) {
    int room = layout.width - line.width;
    line.x = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Right ? room : room / 2;
  }
  return layout;
}

}  // namespace engine
