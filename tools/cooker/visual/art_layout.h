#pragma once
// The sidecar that tells the board generator where each piece lies on its
// art's canvas (tools/cooker/README.md describes the format).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/cooker/visual/image.h"

namespace cooker {

struct PieceLayout {
  std::string sprite;                   // the piece's sprite id
  Box box;                              // its ink in canvas pixels (x right, y down)
  double centre_dx = 0, centre_dy = 0;  // box centre minus canvas centre, in canvas units with y up
  double share = 0;                     // of the whole shape's coverage
  bool marks = false;                   // the letter's dots (and marks)
};

struct ArtLayout {
  std::string whole;  // the whole shape's sprite id
  int canvas_width = 0, canvas_height = 0;
  Box ink;             // of the whole shape
  std::string colour;  // "#rrggbb", the letter's colour (empty for pictures)
  std::vector<PieceLayout> pieces;
};

std::string layout_json(const ArtLayout& layout);
// Throws a CookError naming the file when it is missing or malformed.
ArtLayout read_layout(const std::filesystem::path& file);
// Fills a piece's box and centre offset from its box on a canvas.
PieceLayout piece_layout(const std::string& sprite, const Box& box, int canvas_width, int canvas_height);

}  // namespace cooker
