#include "bench/report/table.h"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// Columns are measured in characters as the terminal shows them, so a
// multi-byte sign in a cell counts once.
std::size_t shown_width(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Table::print(std::ostream& out) const {
  std::vector<std::size_t> widths;
  for (const Row& r : rows_) {
    if (r.kind != Kind::Cells) continue;
    if (widths.size() < r.cells.size()) widths.resize(r.cells.size(), 0);
    for (std::size_t i = 0; i < r.cells.size(); ++i) widths[i] = std::max(widths[i], shown_width(r.cells[i]));
  }
  for (const Row& r : rows_) {
    if (r.kind == Kind::Section) {
      out << "\n" << r.cells[0] << "\n";
      continue;
    }
    if (r.kind == Kind::Note) {
      out << r.cells[0] << "\n";
      continue;
    }
    std::string line;
    for (std::size_t i = 0; i < r.cells.size(); ++i) {
      const std::string& c = r.cells[i];
      const std::string pad(widths[i] - shown_width(c), ' ');
      // The first and last columns are words; the figures between line up on the right.
      if (i == 0)
        line += c + pad;
      else if (i + 1 == widths.size())
        line += "  " + c;
      else
        line += "  " + pad + c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
}

}  // namespace bench
