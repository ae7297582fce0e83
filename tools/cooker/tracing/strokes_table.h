#pragma once
// content/strokes.tsv: how each letter form is written, one row per stroke.
//   ordinal  form  stroke  kind  points
//   2        isolated  1   body  880,402 620,470 ...
// Strokes are numbered from 1 in writing order: the body (right to left as a
// hand goes), then the dots, then a mark. Points are pixels of the form's
// trace canvas (trace_glyph.h), a polyline from where the stroke starts.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/cooker/tracing/letter_forms.h"

namespace cooker {

struct CookError;
struct LettersTable;

struct StrokePoint {
  double x = 0, y = 0;
};

struct Stroke {
  std::string kind;  // "body", "dot" or "mark"
  std::vector<StrokePoint> points;
  int line = 0;
};

struct FormStrokes {
  std::vector<Stroke> strokes;
  int line = 0;  // the form's first row
};

struct StrokesTable {
  std::filesystem::path file;
  std::map<std::pair<int, LetterForm>, FormStrokes> forms;  // by ordinal and form

  const FormStrokes* find(int ordinal, LetterForm form) const;
};

// Reads and checks the table against the letters: every row well formed,
// strokes numbered 1, 2, ... in kind order, and every letter with exactly the
// forms it takes. False with `error` (file and row) on the first problem.
bool read_strokes_table(const std::filesystem::path& file, const LettersTable& letters, StrokesTable& out,
                        CookError& error);

}  // namespace cooker
