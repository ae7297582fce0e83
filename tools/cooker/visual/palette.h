#pragma once
// Each letter's colour: a step round the colour wheel in alphabet order, so
// the selection screen runs like a rainbow, kept dark enough to read on the
// light boards.
#include <string>

#include "tools/cooker/visual/image.h"

namespace cooker {

struct LetterColours {
  Rgba base;   // the letter's fill
  Rgba light;  // its highlight
  Rgba dark;   // its rim and seams
  Rgba line;   // the outline's stroke
  Rgba pale;   // the faint hint of an empty slot
};

LetterColours letter_colours(int ordinal, int count = 28);
// The one colour every candidate of the letter choice is drawn in, so a child
// matches the shape and not the colour of the letter just built.
LetterColours candidate_colours();
LetterColours colours_of_hue(double hue);     // degrees
inline constexpr double kCandidateHue = 215;  // a calm blue
Rgba mix(Rgba a, Rgba b, float t);            // t = 0 gives a
double contrast(Rgba a, Rgba b);              // WCAG contrast ratio, 1..21
std::string hex(Rgba c);                      // "#rrggbb"

}  // namespace cooker
