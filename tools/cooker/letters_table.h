#pragma once
// content/letters.tsv: one row per letter, in alphabetical order.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace cooker {

struct Word {
  std::string arabic;   // as written in the table (unvowelled)
  std::string english;  // a trailing " ?" (a weaker choice) is removed
  std::string emoji;    // UTF-8, decoded from "U+XXXX U+YYYY"
};

struct LetterRow {
  int ordinal = 0;     // 1..28
  std::string letter;  // isolated form
  std::string name_ar, name_en;
  Word animal;
  std::array<Word, 3> puzzle3;
  std::array<Word, 4> puzzle4;
  // From animal_rewards.tsv (empty when that table was not read): see animal_rewards.h.
  std::string animal_motion, animal_call;
  int line = 0;  // line in the file, for messages
};

struct LettersTable {
  std::filesystem::path file;
  std::vector<LetterRow> rows;
};

struct CookError;

// Reads the table; on a problem returns false and fills `error` with the file, line and what is wrong.
bool read_letters_table(const std::filesystem::path& file, LettersTable& out, CookError& error);
// "U+1F407" or "U+1F3F3 U+FE0F" to UTF-8; empty on a bad code point.
std::string decode_code_points(const std::string& text);

}  // namespace cooker
