#pragma once
// Pictures with no transparent pixel (backgrounds) need no blending: drawn
// at full alpha they are plain copies, far cheaper for a software rasteriser.
// The decoder marks such pixels; their texture carries the mark to the draw.
#include <SDL.h>

namespace engine {

// Marks an ARGB8888 surface whose every pixel is fully opaque; true when it did.
bool mark_if_opaque(SDL_Surface* pixels);
bool is_marked_opaque(SDL_Surface* pixels);

void mark_opaque(SDL_Texture* texture);
bool is_opaque(SDL_Texture* texture);

}  // namespace engine
