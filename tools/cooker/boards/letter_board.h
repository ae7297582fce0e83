#pragma once
// The letter board of one letter (puzzles 1 and 2): the outline with its
// three slots, the coloured letter, the small outline of the letter choice,
// the animal's contour with its slots, the three crab groups with the pieces
// they carry, and the drag layers - every field of the board component set.
#include <string>

#include "tools/cooker/boards/board_layout.h"
#include "tools/cooker/boards/board_objects.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/visual/art_layout.h"

namespace cooker::boards {

inline constexpr const char* kLetterBoardPrefix = "AnimalPrefabs/AlphabetPiecepanal";

// "AnimalPrefabs/AlphabetPiecepanal7" for ordinal 7.
std::string letter_board_id(int ordinal);

struct LetterBoardInput {
  const LetterRow& row;
  const ArtLayout& letter;  // layout/letters/<n>.json
  const ArtLayout& animal;  // layout/animals/<n>.json
  const LetterBoardLayout& layout;
  const CrabRig& crabs;
  int letter_count = 28;    // the candidates' stand-in decoys are other letters of the table
  std::string animal_word;  // the animal's name as shown, vowelled; empty: as the table writes it
};

// The template document {"objects": [board]}; a CookError naming the
// sidecar when the art does not have the pieces a board needs.
Obj make_letter_board(const LetterBoardInput& in);

}  // namespace cooker::boards
