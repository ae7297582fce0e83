#pragma once
// How the letter art looks: a candy-like coloured letter (lighter at the top,
// a darker rim, a gloss line along its upper edges), pieces with a seam where
// they were cut, faint slot hints, the outline's stroke and the button letter.
#include "tools/cooker/visual/image.h"
#include "tools/cooker/visual/palette.h"
#include "tools/cooker/visual/piece_cut.h"

namespace cooker {

Image paint_letter(const Mask& fill, const LetterColours& colours);
// Piece k of the painted letter, on the letter's whole canvas.
Image paint_piece(const Image& letter, const PieceCut& cut, int k, const LetterColours& colours);
// The empty slot of piece k: its shape, pale, with a thin line round it.
Image paint_hint(const Mask& fill, const PieceCut& cut, int k, const LetterColours& colours);
Image paint_outline(const Mask& stroke, const LetterColours& colours);
// The painted letter fitted into a w × h button face with a soft shadow under it.
Image paint_button(const Image& letter, int width, int height);
// A dark see-through shape of the picture: where a picture or piece goes.
Image paint_silhouette(const Mask& shape);
// The picture's contour as a soft line around it, with a faint fill inside.
Image paint_contour(const Mask& shape, float line_width);

}  // namespace cooker
