#pragma once
// Cutting a shape into puzzle pieces. Every pixel the shape covers belongs to
// exactly one piece, so the pieces drawn at the same place rebuild the shape.
#include <cstdint>
#include <vector>

#include "tools/cooker/visual/image.h"

namespace cooker {

struct PieceCut {
  int width = 0, height = 0;
  int pieces = 0;
  std::vector<std::uint8_t> label;  // per pixel: 0 outside the shape, else 1..pieces
  int marks_piece = 0;              // 1-based piece made of the letter's dots and marks; 0 when none
  std::vector<double> share;        // each piece's part of the shape's coverage, 0..1
  std::vector<Box> boxes;           // each piece's bounding box

  // The piece's own coverage: the shape's where the label is k, else 0.
  Mask piece_mask(const Mask& shape, int k) const;
};

// Fills each piece's share and bounding box from the labels.
void measure_pieces(const Mask& shape, PieceCut& cut);

// A letter in three pieces: its dots (small separate marks) as one piece when
// it has them and the body in two, else the body in three along its strokes
// or across its length, whichever cuts are shortest and most even.
PieceCut cut_letter(const Mask& glyph, int pieces = 3);

// A picture in bands of about equal coverage across its longer side, the
// cuts gently waved like a jigsaw's.
PieceCut cut_bands(const Mask& picture, int pieces = 3);

}  // namespace cooker
