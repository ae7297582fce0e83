#pragma once
// The animal of a letter and its pieces, before they are written out.
#include <array>

#include "tools/cooker/visual/image.h"
#include "tools/cooker/visual/piece_cut.h"

namespace cooker {

struct PictureSizes {
  static constexpr int kCanvas = 256;  // pictures and the animal: the emoji's bitmap at most about twice
  static constexpr int kPictureBox = 240;
  static constexpr int kAnimalBox = 234;  // leaves room for the contour line
  static constexpr float kContourWidth = 5;
};

struct AnimalArt {
  Image whole, outline;
  PieceCut cut;
  std::array<Image, 3> pieces, slots;
};

// Cuts the animal picture (already on its canvas) into three bands.
AnimalArt make_animal_art(const Image& animal);

}  // namespace cooker
