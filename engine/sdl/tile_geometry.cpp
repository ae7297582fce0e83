/*
 * Splits a repeating image into pieces that each lie within one copy of its texture.
 * tile_triangles handles any triangle list: it maps the corners to texture coordinates, clips each
 * triangle against every whole-number cell it spans and shifts the result back into 0..1.
 * tile_copies does the same for upright rectangles by cutting each axis on its own and pairing the
 * pieces into pixel rectangles. Both use only the fraction of the offset, and an empty list from
 * tile_copies can mean that the case is left to the triangles.
 */
#include "engine/sdl/tile_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A corner with its texture coordinates, v up.
struct TexVertex {
  Vec2 position;
  Vec2 tex;
};

// Position and texture coordinates move by the same k, so a cut does not shift the image.
TexVertex mix(const TexVertex& a, const TexVertex& b, float k) {
  return {lerp(a.position, b.position, k), lerp(a.tex, b.tex, k)};
}

// Keeps the part of a convex polygon where sign * (tex[axis] - bound) >= 0.
std::vector<TexVertex> clip(const std::vector<TexVertex>& poly, int axis, float bound, float sign) {
  std::vector<TexVertex> out;
  auto side = [&](const TexVertex& v) { return sign * ((axis == 0 ? v.tex.x : v.tex.y) - bound); };
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const TexVertex& a = poly[i];
    const TexVertex& b = poly[(i + 1) % poly.size()];
    float da = side(a), db = side(b);
    if (da >= 0) out.push_back(a);
    // The edge crosses the bound. With da 0.25 and db -0.75, k is 0.25, a quarter of the way from
    // a to b. The signs differ, so the divisor is never zero.
    if ((da >= 0) != (db >= 0)) out.push_back(mix(a, b, da / (da - db)));
  }
  return out;
}

// An infinite offset minus its own floor is not a number, which this turns into the fallback.
float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

std::vector<FillVertex> tile_triangles(const std::vector<FillVertex>& tris, Vec2 uv_offset, Vec2 uv_scale) {
  if (uv_offset == Vec2{0, 0} && uv_scale == Vec2{1, 1}) return tris;
  // Only the offset's fraction matters for a repeating texture; dropping the
  // whole turns keeps precision for offsets that grow without end.
  Vec2 off{finite_or(uv_offset.x - std::floor(uv_offset.x), 0), finite_or(uv_offset.y - std::floor(uv_offset.y), 0)};
  // The limit also bounds the cell loops below, and a negative scale passes through as a mirrored
  // image.
  Vec2 scale{std::clamp(finite_or(uv_scale.x, 1), -kMaxTextureRepeats, kMaxTextureRepeats),
             std::clamp(finite_or(uv_scale.y, 1), -kMaxTextureRepeats, kMaxTextureRepeats)};

  std::vector<FillVertex> out;
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    std::vector<TexVertex> tri;
    for (std::size_t k = 0; k < 3; ++k) {
      const FillVertex& v = tris[t + k];
      // The incoming v runs down, so 1 - v makes the bottom edge land on off.y.
      tri.push_back({v.position, {off.x + v.uv.x * scale.x, off.y + (1.0f - v.uv.y) * scale.y}});
    }
    Vec2 lo = tri[0].tex, hi = tri[0].tex;
    for (const TexVertex& v : tri) {
      lo = {std::min(lo.x, v.tex.x), std::min(lo.y, v.tex.y)};
      hi = {std::max(hi.x, v.tex.x), std::max(hi.y, v.tex.y)};
    }
    // A flat range (scale 0) still covers one copy.
    int i0 = static_cast<int>(std::floor(lo.x)), i1 = std::max(i0 + 1, static_cast<int>(std::ceil(hi.x)));
    // With offset 0.25 and scale 2 the range is 0.25 to 2.25, which gives cells 0, 1 and 2.
    int j0 = static_cast<int>(std::floor(lo.y)), j1 = std::max(j0 + 1, static_cast<int>(std::ceil(hi.y)));
    for (int i = i0; i < i1; ++i) {
      for (int j = j0; j < j1; ++j) {
        std::vector<TexVertex> cell = clip(tri, 0, static_cast<float>(i), 1);
        cell = clip(cell, 0, static_cast<float>(i + 1), -1);
        cell = clip(cell, 1, static_cast<float>(j), 1);
        cell = clip(cell, 1, static_cast<float>(j + 1), -1);
        // The triangle misses this cell or only touches it at a corner.
        if (cell.size() < 3) continue;
        auto to_fill = [&](const TexVertex& v) {
          // The clamp takes off rounding errors from the cuts, which could otherwise reach just
          // outside the copy.
          float u = std::clamp(v.tex.x - static_cast<float>(i), 0.0f, 1.0f);
          float up = std::clamp(v.tex.y - static_cast<float>(j), 0.0f, 1.0f);
          return FillVertex{v.position, {u, 1.0f - up}};
        };
        // Clipping a triangle leaves a convex polygon, so a fan from its first corner fills it;
        // five corners give three triangles.
        for (std::size_t k = 1; k + 1 < cell.size(); ++k)
          out.insert(out.end(), {to_fill(cell[0]), to_fill(cell[k]), to_fill(cell[k + 1])});
      }
    }
  }
  return out;
}

namespace {

// The pieces of one axis: where each copy of the texture starts and ends,
// in texture coordinates from `from` to `from + span` (span > 0).
struct Piece {
  int cell;
  float a, b;
};

std::vector<Piece> pieces(float from, float span) {
  std::vector<Piece> out;
  const float to = from + span;
  // From 0.25 with span 2 the pieces are 0.25 to 1, 1 to 2 and 2 to 2.25.
  for (int i = static_cast<int>(std::floor(from)); static_cast<float>(i) < to; ++i) {
    const float a = std::max(from, static_cast<float>(i)), b = std::min(to, static_cast<float>(i + 1));
    if (b > a) out.push_back({i, a, b});
  }
  return out;
}

int round_to_int(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

std::vector<TileCopy> tile_copies(int x, int y, int w, int h, int tw, int th, Vec2 uv_offset, Vec2 uv_scale,
                                  int max_pieces) {
  std::vector<TileCopy> out;
  // Written as !(scale > 0) so that a scale that is not a number is refused too.
  if (w <= 0 || h <= 0 || tw <= 0 || th <= 0 || !(uv_scale.x > 0) || !(uv_scale.y > 0) ||
      uv_scale.x > kMaxTextureRepeats || uv_scale.y > kMaxTextureRepeats)
    return out;
  const Vec2 off{finite_or(uv_offset.x - std::floor(uv_offset.x), 0),
                 finite_or(uv_offset.y - std::floor(uv_offset.y), 0)};
  const std::vector<Piece> across = pieces(off.x, uv_scale.x), up = pieces(off.y, uv_scale.y);
  // Multiplied as long long so that the product cannot overflow before it meets the limit.
  if (static_cast<long long>(across.size()) * static_cast<long long>(up.size()) > max_pieces) return out;
  for (const Piece& v : up) {
    // v runs up from the bottom edge; screen rows and texture rows run down.
    const int top = y + h - round_to_int((v.b - off.y) / uv_scale.y * static_cast<float>(h));
    const int bottom = y + h - round_to_int((v.a - off.y) / uv_scale.y * static_cast<float>(h));
    // For a 64-row texture, a piece from 0.25 to 1 in cell 0 takes rows 0 to 48.
    const int row0 = round_to_int((1 - (v.b - static_cast<float>(v.cell))) * static_cast<float>(th));
    const int row1 = round_to_int((1 - (v.a - static_cast<float>(v.cell))) * static_cast<float>(th));
    if (bottom <= top || row1 <= row0) continue;
    for (const Piece& u : across) {
      // Edges are rounded, not widths, so a piece's right edge equals the next one's left. At x 0,
      // w 90, offset 0.25 and scale 2 the edges are 0, 34, 79 and 90.
      const int left = x + round_to_int((u.a - off.x) / uv_scale.x * static_cast<float>(w));
      const int right = x + round_to_int((u.b - off.x) / uv_scale.x * static_cast<float>(w));
      const int col0 = round_to_int((u.a - static_cast<float>(u.cell)) * static_cast<float>(tw));
      const int col1 = round_to_int((u.b - static_cast<float>(u.cell)) * static_cast<float>(tw));
      // A sliver that rounds to no pixels on screen or in the texture is dropped.
      if (right <= left || col1 <= col0) continue;
      out.push_back({col0, row0, col1 - col0, row1 - row0, left, top, right - left, bottom - top});
    }
  }
  return out;
}

}  // namespace engine
