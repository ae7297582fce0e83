#pragma once
// A plain text table: rows of cells with the columns lined up, section
// titles between them, and notes (lines of their own that do not widen the
// columns).
#include <ostream>
#include <string>
#include <vector>

namespace bench {

class Table {
 public:
  explicit Table(std::vector<std::string> header) { row(std::move(header)); }
  void section(const std::string& title) { rows_.push_back({Kind::Section, {title}}); }
  void note(const std::string& text) { rows_.push_back({Kind::Note, {text}}); }
  void row(std::vector<std::string> cells) { rows_.push_back({Kind::Cells, std::move(cells)}); }
  void print(std::ostream& out) const;

 private:
  enum class Kind { Cells, Section, Note };
  struct Row {
    Kind kind;
    std::vector<std::string> cells;
  };
  std::vector<Row> rows_;
};

// "12.3", or "-" when there is no value.
std::string fixed(double value, int decimals);

}  // namespace bench
