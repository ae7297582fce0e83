#include "tools/cooker/audio/arabic_text.h"

#include <vector>

namespace cooker {

namespace {

constexpr char32_t kFathatan = 0x064B, kFatha = 0x064E, kDamma = 0x064F, kKasra = 0x0650, kShadda = 0x0651,
                   kSukun = 0x0652, kDaggerAlif = 0x0670, kTatweel = 0x0640;
constexpr char32_t kAlif = 0x0627, kAlifMadda = 0x0622, kAlifWasla = 0x0671, kAlifMaqsura = 0x0649, kLam = 0x0644,
                   kWaw = 0x0648, kYa = 0x064A, kTaMarbuta = 0x0629, kHa = 0x0647;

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

bool starts_with_article(const std::vector<Letter>& word) {
  return word.size() > 2 && (word[0].base == kAlif || word[0].base == kAlifWasla) && word[1].base == kLam;
}

}  // namespace

std::string arabic_for_speech(const std::string& vowelled) {
  std::u32string in = decode(vowelled);
  std::u32string out;
  std::u32string previous;  // the marks of the letter before
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    if (!is_letter(c)) {
      out += c;
      continue;
    }
    std::size_t end = i + 1;
    while (end < in.size() && (is_mark(in[end]) || in[end] == kTatweel)) ++end;
    std::u32string marks;
    bool shadda = false;
    for (std::size_t k = i + 1; k < end; ++k) {
      if (in[k] == kShadda)
        shadda = true;
      else if (in[k] != kTatweel)
        marks += in[k];
    }
    // The sun letter right after a word-initial "ال": the third letter of the word.
    std::size_t n = out.size();
    bool after_article = false;
    if (n >= 2 && out[n - 1] == kLam && (out[n - 2] == kAlif || out[n - 2] == kAlifWasla)) {
      std::size_t before = n - 2;
      after_article = before == 0 || !(is_letter(out[before - 1]) || is_mark(out[before - 1]));
    }
    if (shadda && after_article) shadda = false;
    bool word_end = end >= in.size() || !is_letter(in[end]);
    if (c == kTaMarbuta && word_end && (marks.empty() || marks == std::u32string(1, kSukun))) {
      out += kHa;
      out += kSukun;
    } else {
      out += c;
      if (shadda) out += kShadda;
      out += marks;
      if (word_end && marks.empty() && !long_vowel_letter(c, previous)) out += kSukun;
    }
    previous = marks;
    i = end - 1;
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
      if (i == 1 && starts_with_article(word)) continue;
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
