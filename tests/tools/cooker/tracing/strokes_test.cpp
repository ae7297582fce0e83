// The strokes table: malformed rows stop with the file and row; every form of
// the real table lies inside its glyph and covers it; the forms in words.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>
#include <string>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/tracing/letter_forms.h"
#include "tools/cooker/tracing/stroke_check.h"
#include "tools/cooker/tracing/strokes_table.h"
#include "tools/cooker/tracing/trace_glyph.h"
#include "tools/cooker/visual/fonts.h"

namespace cooker {
namespace {

namespace fs = std::filesystem;

// EXPECT_TRUE rather than ASSERT_TRUE, because an ASSERT macro returns without a value and can't
// be used in a function that returns one. After a failed read the failure is recorded and the
// caller still goes on with whatever the table holds.
LettersTable real_letters() {
  LettersTable letters;
  CookError error;
  EXPECT_TRUE(read_letters_table(testing::content_dir() / "letters.tsv", letters, error)) << error.message;
  return letters;
}

// The real table with one row replaced (or one added at the end).
fs::path table_with(const std::string& row_text, int replace_row) {
  std::ifstream in(testing::content_dir() / "strokes.tsv");
  // The process id in the name keeps test programs running side by side from writing over each
  // other's table. Within one process each call reuses the same path, so a caller must be done
  // with the last table before asking for the next.
  const fs::path out = fs::temp_directory_path() / ("strokes_test_" + std::to_string(::getpid()) + ".tsv");
  std::ofstream o(out);
  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    // Rows count from 1 and include every line of the file, the same count as first_row_of, so the
    // number can be compared with error.row.
    ++row;
    o << (row == replace_row ? row_text : line) << "\n";
  }
  // Row 0 matches no line in the loop, so nothing is replaced and the text goes at the end. The
  // stream is flushed and closed as the function returns, so the caller can read the file at once.
  if (replace_row <= 0) o << row_text << "\n";
  return out;
}

// Finds the row by its first three cells as text. The tab after the stroke number matters: without
// it, stroke 1 would also match stroke 10. Gives 0 if no row starts that way.
int first_row_of(int ordinal, const std::string& form, int stroke) {
  std::ifstream in(testing::content_dir() / "strokes.tsv");
  std::string line;
  const std::string start = std::to_string(ordinal) + "\t" + form + "\t" + std::to_string(stroke) + "\t";
  for (int row = 1; std::getline(in, line); ++row)
    if (line.rfind(start, 0) == 0) return row;
  return 0;
}

struct BadRow {
  const char* name;
  std::string text;  // replaces stroke 1 of ba isolated; empty: that row removed
  const char* says;
};

TEST(StrokesTable, EveryMalformedRowStopsTheCookAtItsRow) {
  const LettersTable letters = real_letters();
  const int row = first_row_of(2, "isolated", 1);
  // A row of 0 would make table_with add the bad row at the end instead of replacing one, and the
  // row numbers expected below would mean nothing.
  ASSERT_GT(row, 1);
  // Each text takes the place of the first stroke of letter 2, isolated, so what the reader
  // expects there is known: a stroke numbered 3 is out of order because 1 is due.
  const BadRow cases[] = {
      {"too few cells", "2\tisolated\t1\tbody", "expected 5 cells"},
      {"unknown letter", "29\tisolated\t1\tbody\t10,10 20,20", "not the ordinal"},
      {"unknown form", "2\tmiddle\t1\tbody\t10,10 20,20", "unknown form"},
      {"non-joining medial", "8\tmedial\t1\tbody\t10,10 20,20", "does not join"},
      {"bad stroke number", "2\tisolated\tone\tbody\t10,10 20,20", "stroke number"},
      {"stroke out of order", "2\tisolated\t3\tbody\t10,10 20,20", "should be stroke 1"},
      {"unknown kind", "2\tisolated\t1\tloop\t10,10 20,20", "unknown kind"},
      {"not a point", "2\tisolated\t1\tbody\t10,10 20;20", "is not a point"},
      {"off the canvas", "2\tisolated\t1\tbody\t10,10 2000,20", "is not a point"},
      {"not a number", "2\tisolated\t1\tbody\t10,10 nan,20", "is not a point"},
      {"one point", "2\tisolated\t1\tbody\t10,10", "at least two points"},
      {"dot before body", "2\tisolated\t1\tdot\t10,10 20,20", "the body comes first"},
  };
  for (const BadRow& c : cases) {
    StrokesTable table;
    CookError error;
    const fs::path file = table_with(c.text, row);
    EXPECT_FALSE(read_strokes_table(file, letters, table, error)) << c.name;
    EXPECT_EQ(error.file, file.string()) << c.name;
    // Only a part of the message is looked for, so its wording can change around that part.
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.name << ": " << error.message;
    // A dot first is found at the first row after it that is a body.
    if (std::string(c.says) == "the body comes first") {
      EXPECT_GE(error.row, row) << c.name;
    } else {
      EXPECT_EQ(error.row, row) << c.name;
    }
    fs::remove(file);
  }
}

TEST(StrokesTable, ALetterFormWithNoStrokesIsNamed) {
  const LettersTable letters = real_letters();
  // Every ya initial row blanked: ya loses that form.
  std::ifstream in(testing::content_dir() / "strokes.tsv");
  const fs::path out = fs::temp_directory_path() / "strokes_test_missing.tsv";
  std::ofstream o(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("28\tinitial\t", 0) != 0) o << line << "\n";
  // Closed by hand because the reader opens the file while this stream is still in scope;
  // unflushed rows would be missing from it. The rows left out shift the later ones up, so only
  // the message is checked.
  o.close();
  StrokesTable table;
  CookError error;
  EXPECT_FALSE(read_strokes_table(out, letters, table, error));
  EXPECT_NE(error.message.find("has no initial strokes"), std::string::npos) << error.message;
  fs::remove(out);
}

TEST(StrokeCheck, AStrokeOutsideTheLetterOrALetterHalfCoveredIsRefused) {
  Mask bar(440, 100);  // a band 400 wide and 30 high
  for (int y = 35; y < 65; ++y)
    for (int x = 20; x < 420; ++x) bar.at(x, y) = 255;
  // Runs along the middle of the band, which fills rows 35 to 64, and stops about 5 pixels short
  // of each end: that still counts as covering it.
  const Stroke along{"body", {{415, 50}, {25, 50}}};
  EXPECT_EQ(stroke_fit_problem(measure_stroke_fit(bar, {along})), "");
  // Covers x from 220 to 415, about 195 of the band's 400 pixels.
  const Stroke half{"body", {{415, 50}, {220, 50}}};
  EXPECT_NE(stroke_fit_problem(measure_stroke_fit(bar, {half})).find("pass over only"), std::string::npos);
  // The last leg goes down to y 95, some 30 pixels below the band's lowest row, so the stroke
  // covers the letter but leaves it.
  const Stroke beside{"body", {{415, 50}, {25, 50}, {25, 95}}};
  const StrokeFit fit = measure_stroke_fit(bar, {beside});
  // The pen width is measured from the mask, not given: here it comes out near the band's height
  // of 30.
  EXPECT_NEAR(fit.pen_width, 30, 4);
  EXPECT_NE(stroke_fit_problem(fit).find("stroke 1 runs"), std::string::npos);
  // A second part (a dot) nobody passes over.
  Mask dotted = bar;
  // The dot ends at row 24 and the band starts at row 35, so the two are separate parts and the
  // stroke along the band can't stand in for one on the dot.
  for (int y = 5; y < 25; ++y)
    for (int x = 90; x < 110; ++x) dotted.at(x, y) = 255;
  EXPECT_NE(stroke_fit_problem(measure_stroke_fit(dotted, {along})), "");
  const Stroke dot{"dot", {{104, 15}, {96, 15}}};
  EXPECT_EQ(stroke_fit_problem(measure_stroke_fit(dotted, {along, dot})), "");
}

TEST(StrokeCheck, EveryFormOfEveryLetterLiesInsideItsGlyphAndCoversIt) {
  // SDL_ttf must be started before any glyph is rendered.
  ASSERT_EQ(TTF_Init(), 0);
  const LettersTable letters = real_letters();
  StrokesTable table;
  CookError error;
  ASSERT_TRUE(read_strokes_table(testing::content_dir() / "strokes.tsv", letters, table, error))
      << error.file << ":" << error.row << ": " << error.message;
  int forms = 0;
  for (const LetterRow& row : letters.rows)
    for (LetterForm form : forms_of(row.letter)) {
      const FormStrokes* f = table.find(row.ordinal, form);
      // Stops here on a missing form, since f is dereferenced just below.
      ASSERT_NE(f, nullptr);
      const StrokeFit fit = measure_stroke_fit(render_trace_form(kLetterFont, row.letter, form).fill, f->strokes);
      EXPECT_EQ(stroke_fit_problem(fit), "") << row.letter << " " << form_name(form) << " (row " << f->line << ")";
      ++forms;
    }
  // 22 letters join on both sides and have four forms; the six that don't join the next letter
  // have only isolated and final: 88 + 12 = 100. The count keeps the loops from passing with forms
  // skipped.
  EXPECT_EQ(forms, 22 * 4 + 6 * 2);
}

TEST(LetterForms, AFormIsFoundWhereItStandsInAWord) {
  struct Case {
    const char* word;
    const char* letter;
    LetterForm form;
    const char* before;  // empty with found false: not there
    const char* after;
    bool found;
  };
  // U+200D is the zero-width joiner. It stands at a cut between two joined letters, so each part
  // keeps its joined shape when drawn by itself. The qaf of the second case joins on both sides
  // and has one on each; a cut after dal has none.
  const Case cases[] = {
      {"بقرة", "ب", LetterForm::initial, "", "\u200Dقرة", true},
      {"بقرة", "ق", LetterForm::medial, "ب\u200D", "\u200Dرة", true},
      {"بقرة", "ب", LetterForm::medial, "", "", false},
      {"ديك", "ك", LetterForm::final, "دي\u200D", "", true},
      {"ديك", "د", LetterForm::isolated, "", "يك", true},       // dal joins nothing after it
      {"راكون", "ا", LetterForm::final, "ر", "", false},        // after ra, alif stands alone
      {"لاما", "ا", LetterForm::final, "لام\u200D", "", true},  // the alif after lam is a ligature: the last one
      {"وحيد القرن", "ق", LetterForm::medial, "وحيد ال\u200D", "\u200Dرن", true},
  };
  for (const Case& c : cases) {
    const auto found = find_form_in_word(c.word, c.letter, c.form);
    ASSERT_EQ(found.has_value(), c.found) << c.word << " " << c.letter;
    // A form that isn't there has no text around it to compare, and an empty optional must not be
    // dereferenced.
    if (!found) continue;
    EXPECT_EQ(found->before, c.before) << c.word;
    EXPECT_EQ(found->after, c.after) << c.word;
  }
}

}  // namespace
}  // namespace cooker
