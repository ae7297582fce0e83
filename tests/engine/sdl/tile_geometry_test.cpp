// Cutting an image's triangles where its texture repeats.
#include "engine/sdl/tile_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace engine {
namespace {

const Vec2 kSquare[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

float area_of(const std::vector<FillVertex>& tris) {
  float sum = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

// The texture coordinate drawn at a point: interpolated inside the triangle
// that holds it; nothing when no triangle does.
std::optional<Vec2> uv_at(const std::vector<FillVertex>& tris, Vec2 p) {
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(d) < 1e-9f) continue;
    float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / d;
    float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / d;
    float wa = 1 - wb - wc;
    if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
    return tris[i].uv * wa + tris[i + 1].uv * wb + tris[i + 2].uv * wc;
  }
  return std::nullopt;
}

// Worked out in double, so a large offset keeps its fraction.
float frac(double v) { return static_cast<float>(v - std::floor(v)); }
// Coordinates on a repeat line are the same texel whichever copy names them.
float repeat_distance(float a, float b) {
  float d = std::fabs(a - b);
  return std::min(d, 1 - d);
}

TEST(SdlTiling, TheIdentityMappingLeavesTheTrianglesAlone) {
  auto tris = fill_triangles(kSquare, FillSpec{});
  auto out = tile_triangles(tris, {0, 0}, {1, 1});
  ASSERT_EQ(out.size(), tris.size());
  for (std::size_t i = 0; i < tris.size(); ++i) {
    EXPECT_EQ(out[i].position, tris[i].position);
    EXPECT_EQ(out[i].uv, tris[i].uv);
  }
}

TEST(SdlTiling, EveryPointSamplesTheRepeatedTextureAtItsOwnCoordinate) {
  struct Case {
    Vec2 offset, scale;
    int pieces_at_least;  // rectangles the quad must be cut into
  };
  const Case cases[] = {
      {{0.25f, 0}, {1, 1}, 2},         {{0, 0.4f}, {1, 1}, 2},   {{0.3f, 0.6f}, {1, 1}, 4}, {{0, 0}, {3, 1}, 3},
      {{0.5f, 0}, {2.5f, 1}, 3},       {{-0.25f, 0}, {1, 1}, 2},  // negative offsets repeat too
      {{1000000.25f, 0}, {1, 1}, 2},                              // an offset that has grown for hours
      {{0.2f, 0}, {-1, 1}, 2},                                    // mirrored
      {{0.3f, 0.1f}, {0.5f, 0.5f}, 1},                            // a part of one copy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << "," << c.offset.y << " scale " << c.scale.x << ","
                                      << c.scale.y);
    auto out = tile_triangles(fill_triangles(kSquare, FillSpec{}), c.offset, c.scale);
    EXPECT_NEAR(area_of(out), 1.0f, 1e-4f);  // no gaps, no overlaps
    EXPECT_GE(out.size(), static_cast<std::size_t>(c.pieces_at_least) * 6);
    for (const FillVertex& v : out) {
      EXPECT_GE(v.uv.x, 0);
      EXPECT_LE(v.uv.x, 1);
      EXPECT_GE(v.uv.y, 0);
      EXPECT_LE(v.uv.y, 1);
    }
    for (float s : {0.03f, 0.2f, 0.47f, 0.61f, 0.8f, 0.97f}) {
      for (float t : {0.05f, 0.33f, 0.58f, 0.91f}) {
        auto uv = uv_at(out, {s, t});
        ASSERT_TRUE(uv.has_value()) << s << "," << t;
        // Texture coordinates v up; the renderer's uv is v down.
        float u = frac(double(c.offset.x) + double(s) * c.scale.x);
        float up = frac(double(c.offset.y) + double(t) * c.scale.y);
        EXPECT_LT(repeat_distance(uv->x, u), 2e-3f) << s << "," << t << ": u " << uv->x << " wanted " << u;
        EXPECT_LT(repeat_distance(1 - uv->y, up), 2e-3f) << s << "," << t << ": v " << 1 - uv->y << " wanted " << up;
      }
    }
  }
}

TEST(SdlTiling, PartFilledImagesAndOddInputsStayDrawable) {
  // A radial fill cut into tiles keeps its share of the square.
  auto radial = fill_triangles(kSquare, FillSpec{FillMethod::Radial360, 2, true, 0.75f});
  EXPECT_NEAR(area_of(tile_triangles(radial, {0.5f, 0.25f}, {2, 2})), 0.75f, 1e-4f);
  // A flat range shows one column of texels over the whole image.
  auto flat = tile_triangles(fill_triangles(kSquare, FillSpec{}), {0.3f, 0}, {0, 1});
  EXPECT_NEAR(area_of(flat), 1.0f, 1e-4f);
  for (const FillVertex& v : flat) EXPECT_NEAR(v.uv.x, 0.3f, 1e-5f);
  // Absurd repeats are capped rather than cut into millions of pieces.
  auto many = tile_triangles(fill_triangles(kSquare, FillSpec{}), {0, 0}, {1e9f, 1});
  EXPECT_NEAR(area_of(many), 1.0f, 1e-3f);
  EXPECT_LE(many.size(), static_cast<std::size_t>(kMaxTextureRepeats + 2) * 12);
  // Values that are not numbers draw the texture once.
  auto nan = tile_triangles(fill_triangles(kSquare, FillSpec{}), {NAN, 0}, {INFINITY, 1});
  EXPECT_NEAR(area_of(nan), 1.0f, 1e-4f);
  EXPECT_TRUE(tile_triangles({}, {0.5f, 0}, {2, 1}).empty());
}

// Which texture pixel (x, y down) a screen pixel's centre samples, by the copies.
std::optional<std::pair<float, float>> texel_at(const std::vector<TileCopy>& copies, int px, int py) {
  for (const TileCopy& c : copies) {
    if (px < c.dx || px >= c.dx + c.dw || py < c.dy || py >= c.dy + c.dh) continue;
    const auto f = [](int v) { return static_cast<float>(v); };
    return std::make_pair(f(c.sx) + (f(px) + 0.5f - f(c.dx)) / f(c.dw) * f(c.sw),
                          f(c.sy) + (f(py) + 0.5f - f(c.dy)) / f(c.dh) * f(c.sh));
  }
  return std::nullopt;
}

TEST(SdlTileCopies, CoverTheRectangleOnceAndSampleWhatTheTrianglesWould) {
  struct Case {
    Vec2 offset, scale;
    std::size_t pieces;
  };
  // A 100 x 60 rectangle at (10, 20) of a 40 x 30 texture.
  const Case cases[] = {{{0, 0}, {2, 1}, 2},
                        {{0.25f, 0}, {2, 1}, 3},
                        {{7.5f, 0.5f}, {1, 1}, 4},
                        {{-0.1f, 0}, {3, 2}, 8},
                        {{0, 0}, {0.5f, 0.5f}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << "," << c.offset.y << " scale " << c.scale.x << ","
                                      << c.scale.y);
    const auto copies = tile_copies(10, 20, 100, 60, 40, 30, c.offset, c.scale);
    EXPECT_EQ(copies.size(), c.pieces);
    int covered = 0;
    for (const TileCopy& t : copies) {
      covered += t.dw * t.dh;
      EXPECT_GE(t.sx, 0);
      EXPECT_GE(t.sy, 0);
      EXPECT_LE(t.sx + t.sw, 40);
      EXPECT_LE(t.sy + t.sh, 30);
    }
    EXPECT_EQ(covered, 100 * 60);  // no gaps and no overlaps: the pieces share their edges
    for (int px = 10; px < 110; px += 7) {
      for (int py = 20; py < 80; py += 5) {
        const auto texel = texel_at(copies, px, py);
        ASSERT_TRUE(texel) << px << "," << py;
        // The texture coordinate there (v up from the bottom edge), as a texel of one copy.
        const float u = c.offset.x + (static_cast<float>(px) + 0.5f - 10) / 100 * c.scale.x;
        const float v = c.offset.y + (80 - (static_cast<float>(py) + 0.5f)) / 60 * c.scale.y;
        const float want_x = frac(u) * 40, want_y = (1 - frac(v)) * 30;
        EXPECT_LT(std::fabs(texel->first - want_x), 1.0f) << px << "," << py;
        EXPECT_LT(std::fabs(texel->second - want_y), 1.0f) << px << "," << py;
      }
    }
  }
}

TEST(SdlTileCopies, MirroredOrTooManyRepeatsAreLeftToTheTriangles) {
  EXPECT_TRUE(tile_copies(0, 0, 100, 100, 16, 16, {0, 0}, {-1, 1}).empty());
  EXPECT_TRUE(tile_copies(0, 0, 100, 100, 16, 16, {0, 0}, {1, 0}).empty());
  EXPECT_TRUE(tile_copies(0, 0, 100, 100, 16, 16, {0, 0}, {9, 8}, 64).empty());
  EXPECT_EQ(tile_copies(0, 0, 100, 100, 16, 16, {0, 0}, {8, 8}, 64).size(), 64u);
  EXPECT_TRUE(tile_copies(0, 0, 0, 100, 16, 16, {0, 0}, {2, 1}).empty());
}

}  // namespace
}  // namespace engine
