#pragma once
// Plain pixel buffers the cooker draws into: straight-alpha RGBA images and
// 8-bit coverage masks, with the few operations the art needs.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/sdl_handles.h"

namespace cooker {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Rgba> px;

  Image() = default;
  Image(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h) {}
  Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
};

struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> v;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), v(static_cast<std::size_t>(w) * h) {}
  std::uint8_t& at(int x, int y) { return v[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
  // 0 outside the mask.
  std::uint8_t get(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 0 : at(x, y); }
};

// Inclusive-exclusive pixel box; empty when x1 <= x0.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

Image image_from_surface(SDL_Surface* surface);
engine::SurfacePtr surface_from_image(const Image& image);
// What a clear pixel's colour becomes in the file.
enum class ClearPixels {
  kBlack,           // all clear black: smaller files
  kColouredBeside,  // beside a visible pixel it keeps its colour, which smooth drawing reads
};
// Writes through a temporary file and a rename, so a half-written PNG never
// looks up to date. False with `error` filled on failure.
// Images of at most 256 colours are written as palette PNGs (lossless; they load back as RGBA);
// with clear pixels black, so are images reduce_colours() can draw within its limits.
bool save_png(const Image& image, const std::filesystem::path& file, std::string& error,
              ClearPixels clear = ClearPixels::kBlack);
// The image as an 8-bit palette surface; nothing when it has more than 256
// colours, or when its file would load back with a colour key in place of alpha.
engine::SurfacePtr palette_surface(const Image& image);
Image load_png(const std::filesystem::path& file);  // empty on failure

Mask alpha_of(const Image& image);
// Bounding box of the pixels above `threshold`.
Box ink_box(const Mask& mask, int threshold = 0);
// Copies `src` into a new canvas with its (0,0) at (x, y); parts outside are dropped.
Mask place(const Mask& src, int width, int height, int x, int y);
// A mask drawn in one colour (alpha scaled by the mask).
Image tint(const Mask& mask, Rgba colour);
// src drawn over dst with its (0,0) at (x, y).
void draw_over(Image& dst, const Image& src, int x, int y);
// Smooth resampling (Catmull-Rom on premultiplied colour) of a region to a new size.
Image resample(const Image& src, Box region, int width, int height);
Image resample(const Image& src, int width, int height);
// A copy with every pixel's alpha multiplied by factor.
Image fade(const Image& src, float factor);

}  // namespace cooker
