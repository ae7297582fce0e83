/*
 * Generates small WAV, PNG and raw files at paths the caller picks, and measures where a drawn
 * surface has ink. The stream writers return nothing, so a failed open or write goes unreported,
 * while the PNG writer returns false on failure. Pixel checks go through one alpha read that
 * expects 32-bit pixels. The functions keep no state between calls.
 */
#pragma once
// Shared bits of the SDL backend tests: temp folders, generated sounds and
// images, and pixel measurements.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/sdl/sdl_handles.h"
#include "tests/support/temp_folder.h"

namespace engine::testing {

// A 16-bit PCM WAV of a 440 Hz sine.
inline void write_sine_wav(const std::string& path, double seconds, int rate = 22050, int channels = 1) {
  const std::uint32_t frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
  const std::uint32_t data_bytes = frames * channels * 2;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Copies bytes in host order; WAV fields are little-endian, so this relies on a little-endian
  // host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36. One second at the defaults adds 44100.
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  for (std::uint32_t i = 0; i < frames; ++i) {
    // A peak of 12000 stays well inside the 16-bit limit of 32767.
    auto sample = static_cast<std::int16_t>(std::lround(12000.0 * std::sin(2 * M_PI * 440.0 * i / rate)));
    for (int c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(sample));
  }
}

// A PNG of one solid colour.
inline bool write_png(const std::string& path, int w, int h, SDL_Color c) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return false;
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  return IMG_SavePNG(s.get(), path.c_str()) == 0;
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The pitch counts bytes and may include padding, so the row is found before the cast to pixels.
// Coordinates are not checked.
inline std::uint8_t alpha_at(SDL_Surface* s, int x, int y) {
  Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  return a;
}

// Columns of a surface that hold any visible pixel.
inline std::vector<bool> inked_columns(SDL_Surface* s, int threshold = 64) {
  std::vector<bool> cols(static_cast<std::size_t>(s->w), false);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      if (alpha_at(s, x, y) >= threshold) cols[static_cast<std::size_t>(x)] = true;
    }
  }
  return cols;
}

struct Box {
  // The extreme starting values let the first point set both corners: add(5, 7) alone gives a 1 by
  // 1 box. Coordinates must not be negative, or the box can still read as empty.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; x1 < 0 when empty
  bool empty() const { return x1 < 0; }
  int width() const { return empty() ? 0 : x1 - x0 + 1; }
  int height() const { return empty() ? 0 : y1 - y0 + 1; }
  void add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

}  // namespace engine::testing
