#include "tools/cooker/audio/arabic_text.h"

#include <vector>

namespace cooker {

namespace {

constexpr char32_t kFathatan = 0x064B, kFatha = 0x064E, kDamma = 0x064F, kKasra = 0x0650, kShadda = 0x0651,
                   kSukun = 0x0652, kDaggerAlif = 0x0670, kTatweel = 0x0640;
constexpr char32_t kAlif = 0x0627, kAlifMadda = 0x0622, kAlifWasla = 0x0671, kAlifMaqsura = 0x0649, kLam = 0x0644,
                   kWaw = 0x0648, kYa = 0x064A, kTaMarbuta = 0x0629, kHa = 0x0647, kTah = 0x0637;

std::u32string decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += 1 + extra;
  }
  return out;
}

std::string encode(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool is_mark(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == kDaggerAlif; }
bool is_vowel_sign(char32_t c) { return (c >= kFathatan && c <= kKasra) || c == kSukun || c == kDaggerAlif; }
bool is_letter(char32_t c) {
  return (c >= 0x0621 && c <= 0x063A) || (c >= 0x0641 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D3);
}

// One letter with the marks written on it.
struct Letter {
  char32_t base = 0;
  std::u32string marks;
  bool has(char32_t m) const { return marks.find(m) != std::u32string::npos; }
  bool vowelled() const {
    for (char32_t m : marks)
      if (is_vowel_sign(m)) return true;
    return false;
  }
};

// Words as letters with their marks; anything else (spaces, punctuation, Latin) separates words.
std::vector<std::vector<Letter>> words_of(const std::u32string& text) {
  std::vector<std::vector<Letter>> words;
  std::vector<Letter> word;
  for (char32_t c : text) {
    if (is_letter(c)) {
      word.push_back({c, {}});
    } else if (is_mark(c) && !word.empty()) {
      word.back().marks += c;
    } else if (c == kTatweel) {
      continue;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Alif, alif maqsura, و after damma, ي after kasra: a long vowel, not a consonant.
bool long_vowel_letter(char32_t c, const std::u32string& marks_before) {
  if (c == kAlif || c == kAlifMadda || c == kAlifWasla || c == kAlifMaqsura) return true;
  if (c == kWaw) return marks_before.find(kDamma) != std::u32string::npos;
  if (c == kYa) return marks_before.find(kKasra) != std::u32string::npos;
  return false;
}

// A word of `size` letters beginning with these two starts with the article "ال".
bool starts_with_article(std::size_t size, char32_t first, char32_t second) {
  return size > 2 && (first == kAlif || first == kAlifWasla) && second == kLam;
}

// The letters the article's lam is said as: ت ث د ذ ر ز س ش ص ض ط ظ ل ن.
bool is_sun_letter(char32_t c) {
  return c == 0x062A || c == 0x062B || (c >= 0x062F && c <= 0x0638) || c == kLam || c == 0x0646;
}

}  // namespace

std::string arabic_for_speech(const std::string& vowelled) {
  // The text as letters (with their marks) and everything else, one character each.
  struct Item {
    char32_t c = 0;  // a letter, or a character between words
    std::u32string marks;
    bool shadda = false;
    bool letter = false;
  };
  std::vector<Item> items;
  for (char32_t c : decode(vowelled)) {
    if (c == kTatweel) continue;
    if (is_mark(c) && !items.empty() && items.back().letter) {
      if (c == kShadda)
        items.back().shadda = true;
      else
        items.back().marks += c;
    } else {
      items.push_back({c, {}, false, is_letter(c)});
    }
  }

  std::u32string out;
  auto emit = [&](char32_t c, bool shadda, const std::u32string& marks) {
    out += c;
    if (shadda) out += kShadda;  // before the vowel
    out += marks;
  };
  for (std::size_t start = 0; start < items.size();) {
    if (!items[start].letter) {
      out += items[start++].c;
      continue;
    }
    std::size_t end = start;
    while (end < items.size() && items[end].letter) ++end;
    std::vector<Item> word(items.begin() + static_cast<long>(start), items.begin() + static_cast<long>(end));

    // Joined to the word before: only spaces between, no punctuation (a pause).
    bool joined = false;
    for (std::size_t k = start; k-- > 0;) {
      if (items[k].c == U' ') continue;
      joined = items[k].letter;
      break;
    }
    std::size_t first = 0;
    if (word.size() > 2 && starts_with_article(word.size(), word[0].c, word[1].c)) {
      // The article's lam with a shadda is the sun letter itself (الَّذِي).
      bool lam_is_sun = word[1].shadda;
      Item& sun = lam_is_sun ? word[1] : word[2];
      bool sun_letter = lam_is_sun || is_sun_letter(sun.c);
      if (joined && sun_letter) {
        // "ḥarfu t-tā'": the sun letter doubled joins the word before.
        first = lam_is_sun ? 1 : 2;
        sun.shadda = true;
      } else if (joined) {
        // "ḥarfu l-bā'": no glottal stop, no vowel of its own.
        word[0].c = kAlifWasla;
        word[0].marks.clear();
        word[1].marks = std::u32string(1, kSukun);
      } else if (sun_letter && !lam_is_sun && sun.c != kTah) {
        sun.shadda = false;  // espeak doubles it itself; only ط it says single
      }
    }
    for (std::size_t i = first; i < word.size(); ++i) {
      const Item& l = word[i];
      const bool last = i + 1 == word.size();
      const std::u32string before = i > first ? word[i - 1].marks : std::u32string();
      const bool after_fatha = before.find(kFatha) != std::u32string::npos;
      if (l.c == kTaMarbuta && last && (l.marks.empty() || l.marks == std::u32string(1, kSukun))) {
        emit(kHa, false, std::u32string(1, kSukun));  // the pause form, "-ah"
        continue;
      }
      if (l.c == kYa || l.c == kWaw) {
        // After a fatha espeak reads ya and waw as the vowels i and u (bayt as
        // "ba-it", sayyāra as "sa-i-āra"); a tatweel keeps them consonants.
        if (after_fatha) out += kTatweel;
        if (l.shadda) {
          // A doubled ya or waw is written out as two: "sayyāra" as سَيْيَارَة.
          emit(l.c, false, std::u32string(1, kSukun));
          emit(l.c, false, l.marks.empty() && last ? std::u32string(1, kSukun) : l.marks);
          continue;
        }
      }
      std::u32string marks = l.marks;
      if (last && marks.empty() && !long_vowel_letter(l.c, before)) marks = std::u32string(1, kSukun);
      emit(l.c, l.shadda, marks);
    }
    start = end;
  }
  return encode(out);
}

std::string strip_tashkeel(const std::string& text) {
  std::u32string out;
  for (char32_t c : decode(text))
    if (!is_mark(c) && c != kTatweel) out += c;
  return encode(out);
}

std::string vowelling_problem(const std::string& text) {
  for (const auto& word : words_of(decode(text))) {
    for (std::size_t i = 0; i + 1 < word.size(); ++i) {
      const Letter& l = word[i];
      if (l.vowelled()) continue;
      char32_t b = l.base;
      if (b == kAlif || b == kAlifMadda || b == kAlifWasla || b == kAlifMaqsura) continue;
      if (i > 0 && b == kWaw && word[i - 1].has(kDamma)) continue;
      if (i > 0 && b == kYa && word[i - 1].has(kKasra)) continue;
      if (i == 1 && starts_with_article(word.size(), word[0].base, word[1].base)) continue;
      std::u32string w;
      for (const Letter& x : word) w += x.base + x.marks;
      return encode(std::u32string(1, b)) + " in " + encode(w) + " has no vowel mark";
    }
    if (word.size() == 1 && !word[0].vowelled() && word[0].base != kWaw)
      return encode(std::u32string(1, word[0].base)) + " stands alone with no vowel mark";
  }
  return {};
}

}  // namespace cooker
