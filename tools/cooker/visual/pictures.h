#pragma once
// The animal of a letter and its pieces, before they are written out.
#include <array>

#include "tools/cooker/visual/animal_cuts.h"
#include "tools/cooker/visual/image.h"
#include "tools/cooker/visual/piece_cut.h"
#include "tools/cooker/visual/vector_emoji.h"

namespace cooker {

// Drawn from vector art at the size they are shown on a 2560-pixel-wide
// screen: the animal at 380 canvas units, a picture at up to 310 (the boards
// check it), times 2560 / 1920.
struct PictureSizes {
  static constexpr int kAnimalCanvas = 512;
  static constexpr int kAnimalBox = 468;  // leaves room for the contour line
  static constexpr int kPictureCanvas = 416;
  static constexpr int kPictureBox = 390;
  static constexpr float kContourWidth = 10;
  // How far a piece reaches under its neighbours, so that drawn smoothly at
  // any size the pieces meet without a see-through seam.
  static constexpr int kPieceOverlap = 2;
};

struct AnimalArt {
  Image whole, outline;
  PieceCut cut;
  std::array<Image, 3> pieces, slots;
};

// Cuts the animal picture (already on its canvas) as its row of the cut table says.
AnimalArt make_animal_art(const VectorPicture& animal, const AnimalCut& cut);

}  // namespace cooker
