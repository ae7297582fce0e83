/*
 * Reads a table in one pass: the first line that is neither blank nor a comment becomes the
 * header, and each later one a row. Rows must match the header's width, so an index from column()
 * is valid in every row's cells.
 */
#include "tools/cooker/audio/text_table.h"

#include <fstream>

#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

// N tabs give N + 1 cells, empty ones included: "a", two tabs and "b" make three cells.
std::vector<std::string> text_row_cells(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

}  // namespace

int TextTable::column(const std::string& name) const {
  // With duplicate names the first column wins.
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return static_cast<int>(i);
  return -1;
}

TextTable read_text_table(const std::filesystem::path& file, const std::vector<std::string>& required) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CookError{file.string(), 0, "cannot open the table"};
  TextTable table;
  table.file = file;
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    // A byte order mark would otherwise stick to the first column's name, and looking that column
    // up would fail.
    if (line_no == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    // Left in place, the '\r' of a Windows line ending would become part of the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto cells = text_row_cells(line);
    if (table.columns.empty()) {
      table.columns = std::move(cells);
      for (const auto& name : required)
        if (table.column(name) < 0)
          throw CookError{file.string(), line_no, "the header has no column \"" + name + "\""};
      continue;
    }
    if (cells.size() != table.columns.size())
      throw CookError{file.string(), line_no,
                      "expected " + std::to_string(table.columns.size()) + " tab-separated cells, found " +
                          std::to_string(cells.size())};
    table.rows.push_back({line_no, std::move(cells)});
  }
  if (table.columns.empty()) throw CookError{file.string(), 0, "the table is empty (no header line)"};
  return table;
}

}  // namespace cooker
