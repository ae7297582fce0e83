#pragma once
// The bidirectional algorithm (libfribidi) for labels: which characters run
// right to left and in what order the runs appear on a line. The shaper has
// no such step, so without this digits inside Arabic come out reversed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct BidiParagraph {
  std::u32string text;
  std::vector<std::uint8_t> levels;  // per character; odd = right to left
  std::vector<std::uint32_t> types;  // per character, for the line step
  bool rtl = false;                  // the paragraph's base direction
};

// Base direction from the first strong character (left to right when none).
BidiParagraph analyse_paragraph(std::u32string text);

struct BidiLine {
  std::vector<std::uint8_t> levels;  // per character of the line, after the line rules
  std::vector<int> visual_index;     // per character of the line: its place from the left
};

// Orders the characters [start, end) of a paragraph for display on one line.
BidiLine reorder_line(const BidiParagraph& paragraph, std::size_t start, std::size_t end);

}  // namespace engine
