#pragma once
// Fewer colours for flat art: emoji pictures and letter art have a handful of
// flat colours and soft edges between them, which a 256-colour palette holds
// with no difference a child could see, at a third of the file. Art that a
// palette would visibly change (gradients, photos) is left as it is.
#include <optional>

#include "tools/cooker/visual/image.h"

namespace cooker {

// How far a reduced image may stray, measured on premultiplied colour and
// alpha (0–255 a channel), so a faint edge pixel counts as little as it shows.
struct ColourLimits {
  double rms = 1.6;  // over every channel of every pixel
  int worst = 24;    // any channel of any pixel
};

// The image drawn with at most 256 colours, or nothing when it cannot stay
// within `limits`. Clear pixels stay clear and an opaque pixel stays opaque.
// The same image always gives the same result.
std::optional<Image> reduce_colours(const Image& image, ColourLimits limits = {});

}  // namespace cooker
