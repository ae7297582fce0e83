#include "engine/sdl/sdl_text_renderer.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/platform/log.h"
#include "engine/sdl/utf8.h"
#include "sdl_test_support.h"

namespace engine {
namespace {

using testing::alpha_at;

constexpr SDL_Color kBlack{0, 0, 0, 255};

class SdlText : public ::testing::Test {
 protected:
  TextStyle style(std::string family = "naskh", int size = 48) {
    TextStyle s;
    s.family = std::move(family);
    s.pixel_size = size;
    return s;
  }
  int width_of(const std::string& text, const TextStyle& s) {
    auto laid = text_.layout(text, s);
    return laid ? laid->width : -1;
  }
  // Visible texts of the first line's runs, left to right on screen.
  std::vector<std::string> visual_runs(const std::string& text, const TextStyle& s) {
    std::vector<std::string> out;
    auto laid = text_.layout(text, s);
    if (!laid || laid->lines.empty()) return out;
    for (const TextRun& run : laid->lines[0].runs) out.push_back(utf8_encode(run.text));
    return out;
  }
  SdlTextRenderer text_;
};

TEST_F(SdlText, ArabicLettersJoinIntoANarrowerWord) {
  // Joined letters take their connected forms, which are much narrower than
  // the isolated ones: the word must not be the letters side by side.
  for (const std::string word : {"باب", "بطة"}) {
    std::u32string letters = utf8_decode(word);
    int separate = 0;
    for (char32_t c : letters) separate += width_of(utf8_encode(std::u32string(1, c)), style());
    int joined = width_of(word, style());
    ASSERT_GT(joined, 0) << word;
    EXPECT_LT(joined, separate * 0.85) << word << ": joined " << joined << " vs letters " << separate;

    SurfacePtr pixels = text_.render(word, style(), kBlack);
    ASSERT_TRUE(pixels) << word;
    EXPECT_EQ(pixels->w, joined);
  }
}

TEST_F(SdlText, JoinedWordIsOneInkedStroke) {
  // "بطة" is connected: its ink has no gap wider than a couple of pixels,
  // while the isolated letters with spaces between have clear gaps.
  SurfacePtr word = text_.render("بطة", style("naskh", 64), kBlack);
  ASSERT_TRUE(word);
  std::vector<bool> cols = testing::inked_columns(word.get());
  int first = -1, last = -1, longest_gap = 0, gap = 0;
  for (int x = 0; x < word->w; ++x) {
    if (cols[x]) {
      if (first < 0)
        first = x;
      else
        longest_gap = std::max(longest_gap, gap);
      last = x;
      gap = 0;
    } else if (first >= 0) {
      ++gap;
    }
  }
  ASSERT_GE(first, 0);
  EXPECT_GT(last - first, 40);
  EXPECT_LE(longest_gap, 3);
}

struct RunCase {
  const char* text;
  std::vector<std::string> visual;  // run texts, left to right on screen
};

TEST_F(SdlText, RunsAppearInVisualOrderWithDigitsLeftToRight) {
  const std::vector<RunCase> cases = {
      {"بطة 12", {"12", "بطة "}},
      {"رقم 345 هنا", {" هنا", "345", "رقم "}},
      {"بطة abc", {"abc", "بطة "}},
      {"abc بطة", {"abc ", "بطة"}},
      {"بَطَّة", {"بَطَّة"}},  // vowel marks stay in their letters' run
      {"hello", {"hello"}},
  };
  for (const RunCase& c : cases) EXPECT_EQ(visual_runs(c.text, style()), c.visual) << c.text;
}

TEST_F(SdlText, RunDirectionsAndFontsFollowTheCharacters) {
  auto laid = text_.layout("abc بطة 42", style("naskh"));
  ASSERT_TRUE(laid);
  ASSERT_EQ(laid->lines.size(), 1u);
  const auto& runs = laid->lines[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  // Latin falls back to the Latin font; Arabic and its number use the
  // Arabic one. The Arabic word with its number reads right to left as a
  // whole, so the number stands left of the word, its digits in order.
  EXPECT_EQ(utf8_encode(runs[0].text), "abc ");
  EXPECT_FALSE(runs[0].rtl);
  EXPECT_EQ(runs[0].font_index, 1);
  EXPECT_EQ(utf8_encode(runs[1].text), "42");
  EXPECT_FALSE(runs[1].rtl);
  EXPECT_EQ(runs[1].font_index, 0);
  EXPECT_EQ(utf8_encode(runs[2].text), "بطة ");
  EXPECT_TRUE(runs[2].rtl);
  EXPECT_EQ(runs[2].font_index, 0);
  // Runs sit side by side.
  EXPECT_EQ(runs[1].x, runs[0].x + runs[0].width);
  EXPECT_EQ(runs[2].x, runs[1].x + runs[1].width);
  EXPECT_EQ(laid->width, runs[2].x + runs[2].width);
}

// How far the ink of `part` is from the ink at the left edge of `whole`.
long ink_difference(SDL_Surface* whole, SDL_Surface* part) {
  long diff = 0;
  int h = std::min(whole->h, part->h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < part->w && x < whole->w; ++x) {
      diff += std::abs(int(alpha_at(whole, x, y)) - int(alpha_at(part, x, y)));
    }
  }
  return diff;
}

TEST_F(SdlText, DigitsInsideArabicKeepTheirOrderInPixels) {
  TextStyle s = style("naskh", 64);
  SurfacePtr mixed = text_.render("بطة 12", s, kBlack);
  SurfacePtr ordered = text_.render("12", s, kBlack);
  SurfacePtr reversed = text_.render("21", s, kBlack);
  ASSERT_TRUE(mixed && ordered && reversed);
  // In a right-to-left line the number comes first on the left, as written.
  long with_ordered = ink_difference(mixed.get(), ordered.get());
  long with_reversed = ink_difference(mixed.get(), reversed.get());
  EXPECT_LT(with_ordered * 4, with_reversed) << with_ordered << " vs " << with_reversed;
}

TEST_F(SdlText, WrapsAtSpacesInsideTheWidth) {
  TextStyle s = style("sans", 32);
  int wrap = std::max(width_of("lemon drop", s), width_of("garden grows", s)) + 1;
  ASSERT_LT(wrap, width_of("lemon drop garden", s));
  s.wrap_width = wrap;
  auto laid = text_.layout("lemon drop garden grows", s);
  ASSERT_TRUE(laid);
  ASSERT_GE(laid->lines.size(), 2u);
  std::string joined;
  for (const TextLine& line : laid->lines) {
    EXPECT_LE(line.width, s.wrap_width);
    for (const TextRun& run : line.runs) joined += utf8_encode(run.text);
    joined += '|';
  }
  EXPECT_EQ(joined, "lemon drop|garden grows|");  // breaks drop their spaces
  EXPECT_EQ(laid->lines[1].y, laid->lines[0].height);
  EXPECT_EQ(laid->height, laid->lines[0].height + laid->lines[1].height);
}

TEST_F(SdlText, ArabicWrapsInReadingOrder) {
  TextStyle s = style("naskh", 40);
  s.wrap_width = width_of("بطة باب", s) + 2;
  auto laid = text_.layout("بطة باب قلم", s);
  ASSERT_TRUE(laid);
  ASSERT_EQ(laid->lines.size(), 2u);
  // The first words read go on the first line.
  ASSERT_EQ(laid->lines[0].runs.size(), 1u);
  EXPECT_EQ(utf8_encode(laid->lines[0].runs[0].text), "بطة باب");
  EXPECT_EQ(utf8_encode(laid->lines[1].runs[0].text), "قلم");
}

TEST_F(SdlText, OneWordLongerThanTheWidthStaysWhole) {
  TextStyle s = style("sans", 32);
  s.wrap_width = 10;
  auto laid = text_.layout("garden lemon", s);
  ASSERT_TRUE(laid);
  ASSERT_EQ(laid->lines.size(), 2u);
  EXPECT_GT(laid->lines[0].width, 10);
}

TEST_F(SdlText, HardLineBreaksStartNewLines) {
  auto laid = text_.layout("بطة\nduck\n\n12", style("naskh", 32));
  ASSERT_TRUE(laid);
  EXPECT_EQ(laid->lines.size(), 4u);
  EXPECT_TRUE(laid->lines[2].runs.empty());
  EXPECT_GT(laid->lines[2].height, 0);
}

TEST_F(SdlText, AlignmentPlacesShortLinesAndTheirPixels) {
  struct Case {
    TextAlign align;
    int expected_x;  // of the short line, in a block as wide as the long one
  };
  TextStyle s = style("sans", 32);
  int long_width = width_of("garden garden", s);
  int short_width = width_of("lemon", s);
  ASSERT_GT(long_width, short_width + 20);
  s.wrap_width = long_width;
  for (Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, (long_width - short_width) / 2},
                 Case{TextAlign::Right, long_width - short_width}}) {
    s.align = c.align;
    auto laid = text_.layout("garden garden\nlemon", s);
    ASSERT_TRUE(laid);
    ASSERT_EQ(laid->width, long_width);
    EXPECT_EQ(laid->lines[1].x, c.expected_x);
    SurfacePtr pixels = text_.render(*laid, kBlack);
    ASSERT_TRUE(pixels);
    // The ink of the second line starts near where the line is placed.
    int first_ink = -1;
    for (int x = 0; x < pixels->w && first_ink < 0; ++x) {
      for (int y = laid->lines[1].y; y < laid->height; ++y) {
        if (alpha_at(pixels.get(), x, y) > 64) {
          first_ink = x;
          break;
        }
      }
    }
    EXPECT_NEAR(first_ink, c.expected_x, 6) << static_cast<int>(c.align);
  }
}

TEST_F(SdlText, DrawsInTheRequestedColourOnTransparentPixels) {
  SurfacePtr pixels = text_.render("بطة", style("naskh", 48), SDL_Color{200, 30, 40, 255});
  ASSERT_TRUE(pixels);
  int solid = 0, clear = 0;
  for (int y = 0; y < pixels->h; ++y) {
    for (int x = 0; x < pixels->w; ++x) {
      Uint32 v = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch)[x];
      Uint8 r, g, b, a;
      SDL_GetRGBA(v, pixels->format, &r, &g, &b, &a);
      if (a == 255) {
        ++solid;
        EXPECT_EQ(r, 200);
        EXPECT_EQ(g, 30);
        EXPECT_EQ(b, 40);
      }
      if (a == 0) ++clear;
    }
  }
  EXPECT_GT(solid, 50);
  EXPECT_GT(clear, solid);
}

TEST_F(SdlText, EmojiComeInColourAtTheTextSize) {
  SurfacePtr pixels = text_.render("🍋", style("emoji", 48), kBlack);
  ASSERT_TRUE(pixels);
  EXPECT_NEAR(pixels->h, 48 * 128 / 109, 3);  // the one bitmap size, scaled
  bool coloured = false;
  for (int y = 0; y < pixels->h && !coloured; ++y) {
    for (int x = 0; x < pixels->w; ++x) {
      Uint32 v = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch)[x];
      Uint8 r, g, b, a;
      SDL_GetRGBA(v, pixels->format, &r, &g, &b, &a);
      if (a > 200 && r > 150 && b < 100) {  // lemon yellow, not the black asked for
        coloured = true;
        break;
      }
    }
  }
  EXPECT_TRUE(coloured);
  // Inside Arabic text the emoji is a fallback run of its own.
  EXPECT_EQ(visual_runs("بطة 🍋", style("naskh")), (std::vector<std::string>{"🍋", "بطة "}));
}

TEST(SdlTextFonts, MissingFontSkipsTheLabelWithOneWarning) {
  log().take_lines();
  SdlTextRenderer text("/no/such/fonts");
  TextStyle s;
  s.family = "naskh";
  EXPECT_FALSE(text.render("بطة", s, kBlack));
  EXPECT_FALSE(text.render("بطة", s, kBlack));
  EXPECT_FALSE(text.layout("بطة", s));
  std::size_t warnings = 0;
  for (const LogLine& line : log().lines()) {
    if (line.text.find("NotoNaskhArabic-Bold") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1u);
}

TEST(SdlTextFonts, MissingFallbackStillDrawsWithTheOwnFont) {
  SdlTextRenderer text;
  text.fonts().add_family("test", {{"truetype/noto/NotoNaskhArabic-Bold.ttf"}, {"truetype/noto/none.ttf"}});
  TextStyle s;
  s.family = "test";
  EXPECT_TRUE(text.render("بطة", s, kBlack));
}

TEST(SdlTextFonts, UnknownFamilyUsesTheDefaultAndSaysSo) {
  log().take_lines();
  SdlTextRenderer text;
  TextStyle s;
  s.family = "no-such-family";
  auto laid = text.layout("بطة", s);
  s.family = "naskh";
  auto reference = text.layout("بطة", s);
  ASSERT_TRUE(laid && reference);
  EXPECT_EQ(laid->width, reference->width);
  EXPECT_TRUE(log().contains("no-such-family"));
}

TEST(SdlTextFonts, SizesAreCachedPerFileAndSize) {
  SdlTextRenderer text;
  TextStyle s;
  s.family = "naskh";
  s.pixel_size = 30;
  text.layout("بطة", s);
  std::size_t after_first = text.fonts().open_count();
  text.layout("باب", s);
  EXPECT_EQ(text.fonts().open_count(), after_first);
  s.pixel_size = 31;
  text.layout("بطة", s);
  EXPECT_GT(text.fonts().open_count(), after_first);
  auto small = text.layout("بطة", s);
  s.pixel_size = 62;
  auto big = text.layout("بطة", s);
  ASSERT_TRUE(small && big);
  EXPECT_NEAR(big->width, small->width * 2, 4);
}

TEST(SdlTextUtf8, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(utf8_decode("a\xD8\xA8z"), (std::u32string{U'a', 0x0628, U'z'}));
  EXPECT_EQ(utf8_decode("\xF0\x9F\x8D\x8B"), std::u32string(1, 0x1F34B));
  EXPECT_EQ(utf8_decode("a\xFFz"), (std::u32string{U'a', 0xFFFD, U'z'}));
  EXPECT_EQ(utf8_decode("\xD8"), std::u32string(1, 0xFFFD));             // cut short
  EXPECT_EQ(utf8_decode("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
  for (const char* s : {"بطة 12", "🍋 lemon", ""}) EXPECT_EQ(utf8_encode(utf8_decode(s)), s);
}

}  // namespace
}  // namespace engine
