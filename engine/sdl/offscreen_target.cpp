/*
 * Draws lists with SDL's software renderer into a surface in memory, which can then be read pixel
 * by pixel or saved as PNG. If the surface or the renderer cannot be made, the constructor warns
 * and leaves renderer_ empty, and draw() then does nothing.
 */
#include "engine/sdl/offscreen_target.h"

#include <SDL_image.h>

#include "engine/platform/log.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height, std::string font_root) {
  // A size of zero or less makes no surface, and so no renderer.
  if (width > 0 && height > 0) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  }
  if (surface_) sdl_renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
  if (!sdl_renderer_) {
    log().warning("offscreen: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                  " software renderer: " + SDL_GetError());
    return;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdl_renderer_, std::move(font_root));
}

OffscreenTarget::~OffscreenTarget() {
  // The surface goes last, with the members, since the SDL renderer draws into it.
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
}

void OffscreenTarget::draw(const DrawList& list) {
  if (renderer_) renderer_->draw(list);
}

Rgba8 OffscreenTarget::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  SDL_LockSurface(surface_.get());
  // The pitch is in bytes and may include padding, so rows are stepped in bytes before reading
  // whole pixels.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  SDL_UnlockSurface(surface_.get());
  Rgba8 p;
  SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

bool OffscreenTarget::save_png(const std::string& path) const {
  if (!surface_) return false;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
  if (!rw || IMG_SavePNG_RW(surface_.get(), rw, 1) != 0) {
    log().warning("offscreen: cannot save " + path + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
