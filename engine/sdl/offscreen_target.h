#pragma once
// A software renderer over an RGBA surface: headless screenshots and pixel
// tests. Needs no video subsystem.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class OffscreenTarget : public Renderer {
 public:
  OffscreenTarget(int width, int height, std::string font_root = FontLibrary::kDefaultRoot);
  ~OffscreenTarget() override;
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }

  void draw(const DrawList& list) override;
  SdlRenderer* renderer() { return renderer_.get(); }
  SDL_Surface* surface() const { return surface_.get(); }

  // Pixel at (x, y), y down from the top row; zero outside.
  Rgba8 pixel(int x, int y) const;
  // false (and a warning) when the file cannot be written.
  bool save_png(const std::string& path) const;

 private:
  SurfacePtr surface_;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
