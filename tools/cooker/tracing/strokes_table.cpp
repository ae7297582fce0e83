/*
 * Reads the tab-separated strokes table into a map keyed by letter ordinal and form, and stops at
 * the first problem with its row. Each row is checked by itself, then against the strokes already
 * stored for its form, so rows must come in writing order. Once the file is read, a last pass over
 * the letters finds forms that have no strokes.
 */
#include "tools/cooker/tracing/strokes_table.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/tracing/trace_glyph.h"

namespace cooker {

namespace {

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, sep)) out.push_back(cell);
  // getline gives no cell after a final separator, so "a\t" would yield one cell; this adds the
  // empty second one and keeps the cell count true.
  if (!line.empty() && line.back() == sep) out.emplace_back();
  return out;
}

bool whole_number(const std::string& s, int& out) {
  // Four digits at most, so stoi cannot overflow. Signs and spaces are refused by the digit test
  // below.
  if (s.empty() || s.size() > 4) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoi(s);
  return true;
}

bool coordinate(const std::string& s, double& out) {
  if (s.empty()) return false;
  std::size_t used = 0;
  try {
    out = std::stod(s, &used);
  } catch (...) {
    return false;
  }
  // stod stops quietly at the first character it cannot use: "12px" reads as 12 with `used` 2 of
  // 4, and is refused here. It also accepts "nan" and "inf", hence isfinite.
  return used == s.size() && std::isfinite(out) && out >= 0 && out <= kTraceCanvas;
}

// The rank is the writing order, compared between neighbouring strokes below; -1 marks an unknown
// kind.
int kind_rank(const std::string& kind) { return kind == "body" ? 0 : kind == "dot" ? 1 : kind == "mark" ? 2 : -1; }

}  // namespace

const FormStrokes* StrokesTable::find(int ordinal, LetterForm form) const {
  auto it = forms.find({ordinal, form});
  return it == forms.end() ? nullptr : &it->second;
}

bool read_strokes_table(const std::filesystem::path& file, const LettersTable& letters, StrokesTable& out,
                        CookError& error) {
  out.file = file;
  // Rows go into `out` as they are read, so after a false return it may hold part of the table.
  out.forms.clear();
  const std::string name = file.string();
  std::ifstream in(file);
  if (!in) {
    error = {name, 0, "cannot read the strokes table"};
    return false;
  }
  auto fail = [&](int row, std::string message) {
    error = {name, row, std::move(message)};
    return false;
  };
  // Points into letters.rows, which must not change during the call.
  std::map<int, const LetterRow*> by_ordinal;
  for (const LetterRow& row : letters.rows) by_ordinal[row.ordinal] = &row;

  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    ++row;
    // A file with Windows line ends leaves a '\r' here, which would otherwise stick to the last
    // point and make it unreadable as a number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped lines are counted too, so `row` is the line number an editor shows. The first line
    // is skipped whatever it holds.
    if (row == 1 || line.empty() || line[0] == '#') continue;  // header, blank lines, comments
    const auto cells = split(line, '\t');
    if (cells.size() != 5)
      return fail(row, "expected 5 cells (ordinal, form, stroke, kind, points), found " + std::to_string(cells.size()));
    int ordinal = 0, number = 0;
    if (!whole_number(cells[0], ordinal) || !by_ordinal.count(ordinal))
      return fail(row, "\"" + cells[0] + "\" is not the ordinal of a letter in the letters table");
    const auto form = form_from_name(cells[1]);
    if (!form) return fail(row, "unknown form \"" + cells[1] + "\" (isolated, initial, medial or final)");
    const std::string& letter = by_ordinal[ordinal]->letter;
    if (!joins_left(letter) && (*form == LetterForm::initial || *form == LetterForm::medial))
      return fail(row, letter + " does not join the next letter: it has no " + cells[1] + " form");
    if (!whole_number(cells[2], number) || number < 1)
      return fail(row, "stroke number \"" + cells[2] + "\" is not 1 or more");
    Stroke stroke;
    stroke.kind = cells[3];
    stroke.line = row;
    if (kind_rank(stroke.kind) < 0) return fail(row, "unknown kind \"" + stroke.kind + "\" (body, dot or mark)");
    for (const std::string& pair : split(cells[4], ' ')) {
      // Two spaces in a row, or one at the end, give an empty piece rather than a bad point.
      if (pair.empty()) continue;
      const auto xy = split(pair, ',');
      StrokePoint p;
      if (xy.size() != 2 || !coordinate(xy[0], p.x) || !coordinate(xy[1], p.y))
        return fail(row,
                    "\"" + pair + "\" is not a point x,y on the " + std::to_string(kTraceCanvas) + "-pixel canvas");
      stroke.points.push_back(p);
    }
    if (stroke.points.size() < 2) return fail(row, "a stroke needs at least two points");
    FormStrokes& form_strokes = out.forms[{ordinal, *form}];
    if (form_strokes.strokes.empty()) form_strokes.line = row;
    // With two strokes stored the next must be number 3, so a repeated, skipped or misplaced row
    // fails. Rows of one form need not be adjacent, as the count is kept per form.
    if (number != static_cast<int>(form_strokes.strokes.size()) + 1)
      return fail(row, "stroke " + std::to_string(number) + " of " + letter + " " + cells[1] + " should be stroke " +
                           std::to_string(form_strokes.strokes.size() + 1));
    // Equal ranks pass, so several dots may follow each other; a body after a dot does not.
    if (!form_strokes.strokes.empty() && kind_rank(form_strokes.strokes.back().kind) > kind_rank(stroke.kind))
      return fail(row, "a " + stroke.kind + " stroke after a " + form_strokes.strokes.back().kind +
                           " stroke: the body comes first, then the dots, then a mark");
    form_strokes.strokes.push_back(std::move(stroke));
  }
  // Forms a letter cannot have were refused on their rows, so only missing ones are left to find.
  // Row 0 is given because no line is at fault.
  for (const LetterRow& letter : letters.rows)
    for (LetterForm form : forms_of(letter.letter)) {
      const FormStrokes* f = out.find(letter.ordinal, form);
      if (!f)
        return fail(0, "letter " + std::to_string(letter.ordinal) + " (" + letter.letter + ") has no " +
                           form_name(form) + " strokes");
      // Ranks do not fall within a form, so looking at the first stroke is enough to know whether
      // there is a body.
      if (f->strokes.front().kind != "body")
        return fail(f->line, "the strokes of " + letter.letter + " " + form_name(form) +
                                 " start without the body: the body comes first, then the dots, then a mark");
    }
  return true;
}

}  // namespace cooker
