/*
 * Checks read_letters_table against the repository's own letters.tsv, first as it stands and then
 * with one line damaged at a time. The helpers work on text: real_table loads the file, line_of
 * picks a line, replace_cell edits one of its cells, and with_line puts the result back among the
 * untouched lines. The damaged text goes into a scratch folder and is read from there. A failed
 * read is judged by the CookError it fills in: the file, the row and part of the message, with row
 * 0 when no single line is to blame.
 */
#include "tools/cooker/letters_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/cook_context.h"

namespace cooker {
namespace {

using test_support::TempFolder;

// Opened in binary so the bytes reach the edited copies unchanged. A file that can't be opened
// gives an empty string, not an error.
std::string real_table() {
  std::ifstream in(testing::content_dir() / "letters.tsv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The real table with one line (1-based) replaced.
std::string with_line(int line_no, const std::string& replacement) {
  // A line_no past the end replaces nothing and returns the whole table.
  std::istringstream in(real_table());
  std::string out, line;
  for (int n = 1; std::getline(in, line); ++n) out += (n == line_no ? replacement : line) + "\n";
  return out;
}

// The getline runs before the count is compared, so the loop ends with the wanted line already in
// `line`.
std::string line_of(int line_no) {
  std::istringstream in(real_table());
  std::string line;
  for (int n = 1; std::getline(in, line) && n < line_no; ++n) {
  }
  return line;
}

// Columns count from 0 and the column must exist: a tab not found turns npos + 1 into 0, back at
// the first cell. With "a\tb\tc", column 1 and "X", start is 2 and end is 3, giving "a\tX\tc".
std::string replace_cell(std::string line, int column, const std::string& value) {
  std::size_t start = 0;
  for (int c = 0; c < column; ++c) start = line.find('\t', start) + 1;
  const std::size_t end = line.find('\t', start);
  // The last cell has no tab after it, so everything to the end of the line is replaced.
  return line.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
}

TEST(LettersTable, ReadsTheRealTable) {
  LettersTable table;
  CookError error;
  ASSERT_TRUE(read_letters_table(testing::content_dir() / "letters.tsv", table, error)) << error.message;
  ASSERT_EQ(table.rows.size(), 28u);
  EXPECT_EQ(table.rows[0].letter, "\xD8\xA7");                // alif
  EXPECT_EQ(table.rows[0].animal.emoji, "\xF0\x9F\x90\x87");  // U+1F407 rabbit
  EXPECT_EQ(table.rows[0].line, 2);
  EXPECT_EQ(table.rows[27].letter, "\xD9\x8A");  // ya
  // Several code points (U+1F426 U+200D U+2B1B, the crow) stay one sequence.
  EXPECT_EQ(table.rows[18].puzzle3[2].emoji, "\xF0\x9F\x90\xA6\xE2\x80\x8D\xE2\xAC\x9B");
  // A weaker choice keeps its word without the marker.
  EXPECT_EQ(table.rows[3].puzzle4[2].english, "dress");
}

struct BadTable {
  const char* name;
  int line;  // the line changed, and the line the error must name
  // A plain function pointer takes only lambdas without captures, which is why the line number is
  // passed in.
  std::string (*make)(int line);
  const char* message_part;
};

TEST(LettersTable, ProblemsNameTheFileAndLine) {
  const BadTable cases[] = {
      {"missing column", 5, [](int l) { return with_line(l, line_of(l).substr(0, line_of(l).rfind('\t'))); },
       "columns"},
      {"extra column", 9, [](int l) { return with_line(l, line_of(l) + "\textra"); }, "columns"},
      {"emoji not a code point", 12, [](int l) { return with_line(l, replace_cell(line_of(l), 6, "1F43F")); },
       "bad emoji"},
      {"surrogate code point", 20, [](int l) { return with_line(l, replace_cell(line_of(l), 12, "U+D83D")); },
       "bad emoji"},
      {"code point out of range", 28, [](int l) { return with_line(l, replace_cell(line_of(l), 27, "U+110000")); },
       "bad emoji"},
      {"ordinal out of order", 7, [](int l) { return with_line(l, replace_cell(line_of(l), 0, "7")); }, "out of order"},
      {"ordinal not a number", 3, [](int l) { return with_line(l, replace_cell(line_of(l), 0, "two")); },
       "not a number"},
      {"empty word", 15, [](int l) { return with_line(l, replace_cell(line_of(l), 8, "")); }, "empty"},
      {"an animal of another letter", 4, [](int l) { return with_line(l, replace_cell(line_of(l), 4, "ثعلب")); },
       "does not start with"},
      {"a picture word of another letter", 2, [](int l) { return with_line(l, replace_cell(line_of(l), 25, "باخرة")); },
       "does not start with"},
      {"a hamza does not make a word alif's", 3,
       [](int l) { return with_line(l, replace_cell(line_of(l), 19, "أسد")); }, "does not start with"},
  };
  for (const BadTable& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const auto file = dir.write("letters.tsv", c.make(c.line));
    LettersTable table;
    CookError error;
    // A damaged table that is accepted ends the whole test here, since the error checks below
    // would mean nothing.
    ASSERT_FALSE(read_letters_table(file, table, error));
    EXPECT_EQ(error.file, file.string());
    EXPECT_EQ(error.row, c.line);
    EXPECT_NE(error.message.find(c.message_part), std::string::npos) << error.message;
  }
}

TEST(LettersTable, MissingFileAndShortTableNameTheFile) {
  TempFolder dir;
  LettersTable table;
  CookError error;
  ASSERT_FALSE(read_letters_table(dir.path() / "nowhere.tsv", table, error));
  EXPECT_EQ(error.file, (dir.path() / "nowhere.tsv").string());
  EXPECT_EQ(error.row, 0);

  // A table that stops early: the complaint is about the file, not a line.
  std::istringstream in(real_table());
  std::string text, line;
  // Eleven lines are the header and ten letters. Each of them is intact, so only the count can be
  // at fault.
  for (int n = 1; n <= 11 && std::getline(in, line); ++n) text += line + "\n";
  const auto file = dir.write("short.tsv", text);
  ASSERT_FALSE(read_letters_table(file, table, error));
  EXPECT_EQ(error.file, file.string());
  EXPECT_EQ(error.row, 0);
  EXPECT_NE(error.message.find("28"), std::string::npos) << error.message;
}

}  // namespace
}  // namespace cooker
