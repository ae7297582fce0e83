#pragma once
// The small tab-separated tables that authors edit by hand: UTF-8, a header
// line naming the columns, then one row per line. Blank lines and lines
// starting with # are skipped.
#include <filesystem>
#include <string>
#include <vector>

namespace cooker {

struct TableRow {
  int line = 0;  // 1-based line in the file
  std::vector<std::string> cells;
};

struct TextTable {
  std::filesystem::path file;
  std::vector<std::string> columns;
  std::vector<TableRow> rows;

  // Index of a column by its header name; -1 when absent.
  int column(const std::string& name) const;
};

// Throws CookError (file and line) when the file is missing, lacks one of
// `required` columns or a row has another number of cells than the header.
TextTable read_text_table(const std::filesystem::path& file, const std::vector<std::string>& required);

}  // namespace cooker
