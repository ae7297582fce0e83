/*
 * Finds surfaces without transparency and carries that fact as a mark, first on the surface, then
 * on its texture. A surface is marked through its blend mode and a texture through its user data,
 * so neither needs a separate table.
 */
#include "engine/sdl/opaque_pixels.h"

namespace engine {

namespace {
// Texture user data pointing here means "opaque".
char g_opaque_mark;
}  // namespace

bool mark_if_opaque(SDL_Surface* pixels) {
  // The alpha test below relies on this layout, with alpha in the top byte; other formats are
  // reported as not opaque.
  if (!pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (SDL_MUSTLOCK(pixels) && SDL_LockSurface(pixels) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < pixels->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    for (int x = 0; x < pixels->w; ++x) {
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
  // The surface's own blend mode is the mark: nothing else reads it.
  if (opaque) SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  return opaque;
}

bool is_marked_opaque(SDL_Surface* pixels) {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  return pixels && SDL_GetSurfaceBlendMode(pixels, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
}

void mark_opaque(SDL_Texture* texture) {
  // Just the address counts; the char's value is never read.
  if (texture) SDL_SetTextureUserData(texture, &g_opaque_mark);
}

bool is_opaque(SDL_Texture* texture) { return texture && SDL_GetTextureUserData(texture) == &g_opaque_mark; }

}  // namespace engine
