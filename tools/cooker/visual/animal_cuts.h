#pragma once
// content/animal_cuts.tsv: where each animal is cut into head, body and legs
// or tail, as polygons in its vector picture's own units, or "bands" for a
// face. The stage cuts the rasterised picture along them and checks that
// every piece came out one shape of a fair size.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/cooker/visual/piece_cut.h"
#include "tools/cooker/visual/vector_emoji.h"

namespace cooker {

struct SvgPoint {
  double x = 0, y = 0;
};

struct AnimalPieceShape {
  std::string name;               // "head", "body", "tail"...
  std::vector<SvgPoint> polygon;  // empty: the rest
};

struct AnimalCut {
  std::string name;
  bool bands = false;
  std::vector<AnimalPieceShape> pieces;  // in building order; empty for bands
  int line = 0;                          // first row, for messages
};

struct AnimalCutTable {
  std::filesystem::path file;
  std::map<std::string, AnimalCut> by_emoji;  // UTF-8 emoji
};

// Throws a CookError naming the file and row of a mistake.
AnimalCutTable read_animal_cuts(const std::filesystem::path& file);

// A piece smaller than this part of the animal is too small to take hold of.
inline constexpr double kMinAnimalPieceShare = 0.08;

// Cuts the animal along its polygons (mapped onto its canvas by the picture's
// scale and offset). Bits a cut leaves apart from their piece join the piece
// they touch most.
PieceCut cut_animal(const Mask& shape, const AnimalCut& cut, const VectorPicture& where);

// Empty when every piece is one shape of at least kMinAnimalPieceShare,
// else what is wrong with the first piece that is not ("the tail is in 2 parts").
std::string animal_cut_problem(const PieceCut& cut, const Mask& shape, const AnimalCut& table);

// How many separate shapes piece k is made of (pixels of at least `visible` coverage).
int piece_shape_count(const PieceCut& cut, const Mask& shape, int k);

}  // namespace cooker
