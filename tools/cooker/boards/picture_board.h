#pragma once
// The picture board of one letter (puzzles 3 and 4): puzzle 3's crabs with
// the pictures they carry and the places with their dark shapes; puzzle 4's
// two water layers (each with its pre-authored sway), the places under them
// and the pictures floating in the front layer; the picture names.
#include <string>

#include "tools/cooker/boards/board_layout.h"
#include "tools/cooker/boards/board_objects.h"
#include "tools/cooker/letters_table.h"

namespace cooker::boards {

inline constexpr const char* kPictureBoardPrefix = "AnimalPrefabs2/AlphabetPiecepanal";

// "AnimalPrefabs2/AlphabetPiecepanal7" for ordinal 7.
std::string picture_board_id(int ordinal);

// Which of the layout's floating spots picture k (0-based) of puzzle 4 takes
// on letter n's board: never the one under its own place.
std::size_t floating_spot(std::size_t k, int ordinal, std::size_t spots);

struct PictureBoardInput {
  const LetterRow& row;
  const PictureBoardLayout& layout;
  const CrabRig& crabs;
};

Obj make_picture_board(const PictureBoardInput& in);

}  // namespace cooker::boards
