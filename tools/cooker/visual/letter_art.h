#pragma once
// Everything drawn for one letter, before it is written out.
#include <array>
#include <filesystem>
#include <string>

#include "tools/cooker/visual/image.h"
#include "tools/cooker/visual/letter_render.h"
#include "tools/cooker/visual/palette.h"
#include "tools/cooker/visual/piece_cut.h"

namespace cooker {

struct LetterArtSizes {
  static constexpr int kCanvas = 512;                            // outline, pieces, slots, coloured letter
  static constexpr int kChoice = 256;                            // candidate letter and its small outline
  static constexpr int kButtonWidth = 224, kButtonHeight = 200;  // the upper face of art/letter_button
};

struct LetterArt {
  LetterGlyph glyph;
  PieceCut cut;
  LetterColours colours;
  Image colored, outline;
  std::array<Image, 3> pieces, hints;
  Image choice, outline_small, button;
};

// Renders and cuts the letter; the pieces of a letter with fewer than three
// cuttable parts stay empty (the caller reports it).
LetterArt make_letter_art(const std::filesystem::path& font, const std::string& letter, int ordinal);

}  // namespace cooker
