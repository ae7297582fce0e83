/*
 * Moves pixels between PNG files, SDL surfaces and plain buffers, and does the blending and
 * resizing the art is made with. Images hold straight alpha; draw_over() and resample() weight
 * colour by alpha while they calculate and divide it out again at the end. save_png() tries an
 * exact palette, then a reduced one, then full RGBA, and repacks the result before it replaces the
 * target. Loading and surface conversion signal failure with an empty image or a null surface, not
 * an exception.
 */
#include "tools/cooker/visual/image.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "tools/cooker/visual/colour_reduce.h"
#include "tools/cooker/visual/png_repack.h"

namespace cooker {

Image image_from_surface(SDL_Surface* surface) {
  if (!surface) return {};
  engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return {};
  Image out(rgba->w, rgba->h);
  SDL_LockSurface(rgba.get());
  // Rows are copied one by one because the surface's pitch may be larger than width × 4. RGBA32
  // means the byte order r, g, b, a on any machine, which matches the layout of Rgba.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&out.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba.get());
  return out;
}

engine::SurfacePtr surface_from_image(const Image& image) {
  engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  SDL_LockSurface(s.get());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, &image.at(0, y),
                static_cast<std::size_t>(image.width) * 4);
  SDL_UnlockSurface(s.get());
  return s;
}

namespace {

// Alpha sits in the lowest byte, which is why the palette code masks with 0xff to test for
// transparency.
std::uint32_t packed(Rgba p) {
  return static_cast<std::uint32_t>(p.r) << 24 | static_cast<std::uint32_t>(p.g) << 16 |
         static_cast<std::uint32_t>(p.b) << 8 | p.a;
}

// See-through entries first: the file's transparency table then stops at the last of them.
bool palette_order(std::uint32_t a, std::uint32_t b) {
  return (a & 0xff) != (b & 0xff) ? (a & 0xff) < (b & 0xff) : a < b;
}

}  // namespace

engine::SurfacePtr palette_surface(const Image& image) {
  std::vector<std::uint32_t> colours;
  colours.reserve(257);
  for (const Rgba& p : image.px) {
    const std::uint32_t c = packed(p);
    if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
    // This is the 257th distinct colour, one more than an 8-bit index can name.
    if (colours.size() == 256) return nullptr;
    colours.push_back(c);
  }
  std::sort(colours.begin(), colours.end(), palette_order);
  const auto see_through =
      std::count_if(colours.begin(), colours.end(), [](std::uint32_t c) { return (c & 0xff) < 255; });
  // One clear entry and the rest opaque loads back as a colour key, not as alpha: keep those RGBA.
  if (see_through == 1 && (colours.front() & 0xff) == 0) return nullptr;
  engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 8, SDL_PIXELFORMAT_INDEX8));
  if (!s) return s;
  std::vector<SDL_Color> entries;
  for (std::uint32_t c : colours)
    entries.push_back(
        {static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c)});
  SDL_SetPaletteColors(s->format->palette, entries.data(), 0, static_cast<int>(entries.size()));
  SDL_LockSurface(s.get());
  for (int y = 0; y < image.height; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < image.width; ++x) {
      // The search has to use the same ordering as the sort. Every pixel's colour was collected
      // above, so the match is exact, and with at most 256 entries the position fits in a byte.
      const auto at = std::lower_bound(colours.begin(), colours.end(), packed(image.at(x, y)), palette_order);
      row[x] = static_cast<std::uint8_t>(at - colours.begin());
    }
  }
  SDL_UnlockSurface(s.get());
  return s;
}

bool save_png(const Image& image, const std::filesystem::path& file, std::string& error, ClearPixels clear) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Clear pixels carry no colour (smaller files, and quicker to compress),
  // unless asked to keep it beside a visible one.
  Image clean = image;
  const int w = image.width, h = image.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba& p = clean.at(x, y);
      if (p.a != 0) continue;
      bool beside_visible = false;
      // With kBlack the condition is false from the start, so every clear pixel loses its colour.
      // With kColouredBeside the eight neighbours are checked, and those outside the image count
      // as not visible.
      for (int dy = -1; clear == ClearPixels::kColouredBeside && dy <= 1 && !beside_visible; ++dy)
        for (int dx = -1; dx <= 1 && !beside_visible; ++dx) {
          const int nx = x + dx, ny = y + dy;
          beside_visible = nx >= 0 && ny >= 0 && nx < w && ny < h && image.at(nx, ny).a != 0;
        }
      if (!beside_visible) p = {};
    }
  // Flat art (one colour over soft edges, dark shapes, hints) has few colours: as a
  // palette PNG it is a quarter of the pixels to pack, and loads back the same.
  engine::SurfacePtr s = palette_surface(clean);
  // Flat art of more colours (emoji, letter art) goes through a palette too,
  // where the picture stays within sight of what was drawn. Clear pixels that
  // keep a colour are read by smooth drawing at a seam: those stay exact.
  if (!s && clear == ClearPixels::kBlack)
    if (std::optional<Image> reduced = reduce_colours(clean)) s = palette_surface(*reduced);
  // Reached with no surface when there are too many colours, when the palette would load back as a
  // colour key, or when no reduction stayed within the limits.
  if (!s) s = surface_from_image(clean);
  if (!s) {
    error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  // All the work up to the rename is done on this file, so an error before then leaves an existing
  // target as it was. It sits in the same folder, so the rename does not have to cross file
  // systems.
  const std::filesystem::path temp = file.string() + ".part";
  if (IMG_SavePNG(s.get(), temp.string().c_str()) != 0) {
    error = "cannot write " + temp.string() + ": " + SDL_GetError();
    return false;
  }
  std::string png;
  {
    std::ifstream in(temp, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!repack_png(png)) {
    error = "cannot read back " + temp.string();
    return false;
  }
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Flushing here brings out a write error, such as a full disk, while it can still be reported;
    // the stream's destructor would swallow it.
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot rename " + temp.string() + ": " + ec.message();
    return false;
  }
  return true;
}

Image load_png(const std::filesystem::path& file) {
  engine::SurfacePtr s(IMG_Load(file.string().c_str()));
  return image_from_surface(s.get());
}

Mask alpha_of(const Image& image) {
  Mask m(image.width, image.height);
  for (std::size_t i = 0; i < m.v.size(); ++i) m.v[i] = image.px[i].a;
  return m;
}

Box ink_box(const Mask& mask, int threshold) {
  // The box starts inside out, so it stays empty unless some pixel passes the threshold. The far
  // edges are exclusive, hence the + 1: a single pixel at (3, 5) gives 3, 5, 4, 6.
  Box b{mask.width, mask.height, 0, 0};
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.at(x, y) > threshold) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  if (b.empty()) return {};
  return b;
}

Mask place(const Mask& src, int width, int height, int x, int y) {
  Mask out(width, height);
  for (int sy = 0; sy < src.height; ++sy) {
    const int dy = sy + y;
    if (dy < 0 || dy >= height) continue;
    for (int sx = 0; sx < src.width; ++sx) {
      const int dx = sx + x;
      if (dx >= 0 && dx < width) out.at(dx, dy) = src.at(sx, sy);
    }
  }
  return out;
}

Image tint(const Mask& mask, Rgba colour) {
  Image out(mask.width, mask.height);
  for (std::size_t i = 0; i < mask.v.size(); ++i) {
    out.px[i] = colour;
    // Adding 127 before the division rounds to the nearest value: mask 128 with alpha 200 gives
    // 25727 / 255 = 100. A full mask value of 255 keeps the colour's alpha exactly.
    out.px[i].a = static_cast<std::uint8_t>((mask.v[i] * colour.a + 127) / 255);
  }
  return out;
}

void draw_over(Image& dst, const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    const int dy = sy + y;
    if (dy < 0 || dy >= dst.height) continue;
    for (int sx = 0; sx < src.width; ++sx) {
      const int dx = sx + x;
      if (dx < 0 || dx >= dst.width) continue;
      const Rgba s = src.at(sx, sy);
      if (s.a == 0) continue;
      Rgba& d = dst.at(dx, dy);
      // An opaque source hides what is below, and a clear destination has no colour worth mixing
      // in, so both cases copy the pixel without rounding.
      if (s.a == 255 || d.a == 0) {
        d = s;
        continue;
      }
      const float sa = s.a / 255.0f, da = d.a / 255.0f;
      // The source alpha is above zero here, so oa is too and the division in mix is defined.
      // White at alpha 128 over opaque black gives oa = 1 and a grey of 128.
      const float oa = sa + da * (1 - sa);
      auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
        return static_cast<std::uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
      };
      d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255))};
    }
  }
}

namespace {

// The weight is 1 at distance 0 and 0 at distances 1 and 2, so resampling at the same size returns
// the same samples. Between 1 and 2 it is negative (-0.0625 at 1.5), so sums can leave the 0–255
// range and resample() has to clamp them.
float catmull_rom(float t) {
  t = std::fabs(t);
  if (t < 1) return 1.5f * t * t * t - 2.5f * t * t + 1;
  if (t < 2) return -0.5f * t * t * t + 2.5f * t * t - 4 * t + 2;
  return 0;
}

// weights[k] belongs to source position first + k. Positions may lie before or past the image;
// fetch() in resample() clamps them to the edge pixels.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

// Filter taps for one axis; the kernel widens when shrinking so no detail aliases.
std::vector<Tap> taps(int src_from, int src_size, int dst_size) {
  std::vector<Tap> out(dst_size);
  const double scale = static_cast<double>(dst_size) / src_size;
  const double stretch = scale < 1 ? 1 / scale : 1;
  const double support = 2 * stretch;
  for (int i = 0; i < dst_size; ++i) {
    // Pixel centres are at half positions. Halving 4 pixels to 2 gives a stretch of 2 and a
    // support of 4, so output 0 is centred on 0.5 and reads positions -3 to 4.
    const double centre = src_from + (i + 0.5) / scale - 0.5;
    const int lo = static_cast<int>(std::floor(centre - support)) + 1;
    const int hi = static_cast<int>(std::floor(centre + support));
    Tap& t = out[i];
    t.first = lo;
    float sum = 0;
    for (int s = lo; s <= hi; ++s) {
      float w = catmull_rom(static_cast<float>((s - centre) / stretch));
      t.weights.push_back(w);
      sum += w;
    }
    // Making the weights add up to 1 keeps flat areas at their exact level, whatever the centre's
    // offset from the samples.
    if (sum != 0)
      for (float& w : t.weights) w /= sum;
  }
  return out;
}

}  // namespace

Image resample(const Image& src, Box region, int width, int height) {
  if (region.empty() || width <= 0 || height <= 0) return {};
  // Premultiplied floats, so transparent pixels lend no colour to their neighbours.
  using Px = std::array<float, 4>;
  // Clamping is to the whole source, not to the region, so taps near the region's edge blend in
  // the real pixels beyond it.
  auto fetch = [&](int x, int y) -> Px {
    x = std::clamp(x, 0, src.width - 1);
    y = std::clamp(y, 0, src.height - 1);
    const Rgba p = src.at(x, y);
    const float a = p.a / 255.0f;
    return {p.r * a, p.g * a, p.b * a, static_cast<float>(p.a)};
  };
  const auto tx = taps(region.x0, region.width(), width);
  const auto ty = taps(region.y0, region.height(), height);
  // Rows first: the vertical taps read the rows they need from `rows`.
  int row_lo = ty.front().first, row_hi = row_lo;
  for (const Tap& t : ty) {
    row_lo = std::min(row_lo, t.first);
    row_hi = std::max(row_hi, t.first + static_cast<int>(t.weights.size()));
  }
  // Holds only the source rows that some vertical tap reads, stored from row_lo, which can be
  // negative. Halving 4 rows needs rows -3 to 6, so 10 are kept.
  std::vector<Px> rows(static_cast<std::size_t>(row_hi - row_lo) * width);
  for (int ry = row_lo; ry < row_hi; ++ry)
    for (int x = 0; x < width; ++x) {
      Px acc{};
      const Tap& t = tx[x];
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const Px p = fetch(t.first + static_cast<int>(k), ry);
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weights[k];
      }
      rows[static_cast<std::size_t>(ry - row_lo) * width + x] = acc;
    }
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    const Tap& t = ty[y];
    for (int x = 0; x < width; ++x) {
      Px acc{};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const Px& p = rows[static_cast<std::size_t>(t.first + static_cast<int>(k) - row_lo) * width + x];
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weights[k];
      }
      const float a = std::clamp(acc[3], 0.0f, 255.0f);
      Rgba& o = out.at(x, y);
      o.a = static_cast<std::uint8_t>(std::lround(a));
      // Skipping here leaves the pixel clear black and also avoids dividing by a zero alpha below.
      if (o.a == 0) continue;
      // Undoes the premultiplying: red 200 at alpha 128 was summed as about 100.4, and times 255 /
      // 128 it is 200 again.
      const float inv = 255.0f / a;
      o.r = static_cast<std::uint8_t>(std::clamp(std::lround(acc[0] * inv), 0L, 255L));
      o.g = static_cast<std::uint8_t>(std::clamp(std::lround(acc[1] * inv), 0L, 255L));
      o.b = static_cast<std::uint8_t>(std::clamp(std::lround(acc[2] * inv), 0L, 255L));
    }
  }
  return out;
}

Image resample(const Image& src, int width, int height) {
  return resample(src, Box{0, 0, src.width, src.height}, width, height);
}

Image fade(const Image& src, float factor) {
  Image out = src;
  // The clamp matters for factors above 1: alpha 200 times 1.5 is held at 255 and does not wrap.
  // Colour stays as it was, even where alpha becomes 0.
  for (Rgba& p : out.px) p.a = static_cast<std::uint8_t>(std::lround(std::clamp(p.a * factor, 0.0f, 255.0f)));
  return out;
}

}  // namespace cooker
