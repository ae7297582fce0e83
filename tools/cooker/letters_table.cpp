/*
 * Parses the tab-separated letters table into rows and stops at the first problem, leaving its
 * place and cause in the error. Each line is split into cells, checked for its column count and
 * ordinal, and then read as groups of three cells per word. The emoji cells are decoded from code
 * point notation to UTF-8, and each word must begin with the row's letter.
 */
#include "tools/cooker/letters_table.h"

#include <fstream>
#include <sstream>

#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

// getline yields no last cell when the line ends in a tab, so "a\tb\t" would give two cells
// instead of three; the empty one is added by hand to keep the column count true.
std::vector<std::string> letter_row_cells(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) out.push_back(cell);
  if (!line.empty() && line.back() == '\t') out.emplace_back();
  return out;
}

// Expects a code point already checked by the caller. U+1F407 takes the last branch and becomes F0
// 9F 90 87.
void append_utf8(std::string& s, unsigned cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string clean_english(std::string s) {
  // A cell holding only " ?" becomes empty and is then refused as an empty word.
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, " ?") == 0) s.resize(s.size() - 2);
  return s;
}

// The first code point of UTF-8 text (0 when empty); alif with a hamza or madda counts as alif.
unsigned first_letter(const std::string& s) {
  if (s.empty()) return 0;
  auto c = static_cast<unsigned char>(s[0]);
  // The lead byte tells how many bytes follow: D8 A8 has one, giving 0x18 << 6 | 0x28 = 0x628. The
  // loop also stops at the end of the text, so a cut-off sequence is not read past.
  int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  unsigned cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra && static_cast<std::size_t>(k) < s.size(); ++k)
    cp = cp << 6 | (static_cast<unsigned char>(s[static_cast<std::size_t>(k)]) & 0x3F);
  if (cp == 0x0622 || cp == 0x0623 || cp == 0x0625 || cp == 0x0671) return 0x0627;
  return cp;
}

}  // namespace

// One bad token empties the whole result, and blank text gives the same, so a caller cannot tell
// the two apart.
std::string decode_code_points(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    if (token.size() < 3 || (token[0] != 'U' && token[0] != 'u') || token[1] != '+') return {};
    unsigned cp = 0;
    for (std::size_t i = 2; i < token.size(); ++i) {
      char c = token[i];
      int v = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      // Testing cp before it is multiplied keeps a long run of digits from overflowing; the check
      // after the loop catches a value that the last digit pushed too high.
      if (v < 0 || cp > 0x10FFFF) return {};
      cp = cp * 16 + static_cast<unsigned>(v);
    }
    // Zero and the surrogate range are not characters that UTF-8 text may carry here.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    append_utf8(out, cp);
  }
  return out;
}

// Go by the return value: after success the error still holds the file and the last row, and after
// a failure `out` keeps the rows read before it.
bool read_letters_table(const std::filesystem::path& file, LettersTable& out, CookError& error) {
  error = {file.string(), 0, {}};
  std::ifstream in(file);
  if (!in) {
    error.message = "cannot open the letters table";
    return false;
  }
  out.file = file;
  out.rows.clear();
  std::string line;
  int line_no = 0;
  constexpr std::size_t kColumns = 4 + 3 + 3 * 3 + 4 * 3;  // 28
  while (std::getline(in, line)) {
    ++line_no;
    // Files with Windows line ends would otherwise carry a '\r' in the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line_no == 1 || line.empty()) continue;  // header
    auto cells = letter_row_cells(line);
    error.row = line_no;
    if (cells.size() != kColumns) {
      error.message = "expected " + std::to_string(kColumns) + " columns, found " + std::to_string(cells.size());
      return false;
    }
    LetterRow row;
    row.line = line_no;
    try {
      row.ordinal = std::stoi(cells[0]);
    } catch (...) {
      error.message = "the ordinal \"" + cells[0] + "\" is not a number";
      return false;
    }
    // Comparing with the rows read so far catches gaps, repeats and swapped rows alike.
    if (row.ordinal != static_cast<int>(out.rows.size()) + 1) {
      error.message = "ordinal " + cells[0] + " out of order (expected " + std::to_string(out.rows.size() + 1) + ")";
      return false;
    }
    row.letter = cells[1];
    row.name_ar = cells[2];
    row.name_en = cells[3];
    if (row.letter.empty() || row.name_ar.empty() || row.name_en.empty()) {
      error.message = "the letter or its names are empty";
      return false;
    }
    // `at` is the 0-based first of three cells: Arabic, English, emoji. Messages count columns
    // from 1, hence the added 1 and 3.
    auto word = [&](std::size_t at, Word& w) {
      w.arabic = cells[at];
      w.english = clean_english(cells[at + 1]);
      w.emoji = decode_code_points(cells[at + 2]);
      if (w.arabic.empty() || w.english.empty()) {
        error.message = "an empty word in column " + std::to_string(at + 1);
        return false;
      }
      if (w.emoji.empty()) {
        error.message = "bad emoji \"" + cells[at + 2] + "\" in column " + std::to_string(at + 3);
        return false;
      }
      // The pictures teach the letter's sound: each word begins with it.
      if (first_letter(w.arabic) != first_letter(row.letter)) {
        error.message = w.arabic + " in column " + std::to_string(at + 1) + " does not start with " + row.letter;
        return false;
      }
      return true;
    };
    // The animal takes cells 4 to 6, puzzle 3 starts at 7, 10 and 13, and puzzle 4 at 16, 19, 22
    // and 25, ending with cell 27, the last one.
    if (!word(4, row.animal)) return false;
    for (int i = 0; i < 3; ++i)
      if (!word(7 + 3 * i, row.puzzle3[i])) return false;
    for (int i = 0; i < 4; ++i)
      if (!word(16 + 3 * i, row.puzzle4[i])) return false;
    out.rows.push_back(std::move(row));
  }
  if (out.rows.size() != 28) {
    // A wrong total concerns the whole file, so the row of the last line read is cleared.
    error.row = 0;
    error.message = "expected 28 letters, found " + std::to_string(out.rows.size());
    return false;
  }
  return true;
}

}  // namespace cooker
