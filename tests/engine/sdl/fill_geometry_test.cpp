#include "engine/sdl/fill_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

float area(const std::vector<FillVertex>& tris) {
  float sum = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

Vec2 centroid(const std::vector<FillVertex>& tris) {
  Vec2 sum{};
  float total = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    float w = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    sum += (a + b + c) * (w / 3);
    total += w;
  }
  return total > 0 ? sum / total : Vec2{};
}

// The unit square in world axes (y up), corners bl, br, tr, tl.
const Vec2 kSquare[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(SdlFill, RadialFillCoversItsShareAndTurnsTheRightWay) {
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    Vec2 centre_side;  // rough direction of the covered part's centroid from the middle
  };
  const Case cases[] = {
      {2, true, 0.25f, {1, 1}},                               // from the top, clockwise: upper right
      {2, false, 0.25f, {-1, 1}},                             // anticlockwise: upper left
      {0, true, 0.25f, {-1, -1}},                             // from the bottom, clockwise: lower left
      {1, true, 0.5f, {0, -1}},                               // from the right, clockwise: lower half
      {3, false, 0.5f, {0, -1}},                              // from the left, anticlockwise: lower half
      {2, true, 0.125f, {1, 1}},  {2, true, 0.75f, {1, -1}},  // three quarters: only the upper left is missing
      {0, false, 0.875f, {1, 1}},                             // all but the eighth left of the bottom middle
  };
  for (const Case& c : cases) {
    FillSpec fill{FillMethod::Radial360, c.origin, c.clockwise, c.amount};
    auto tris = fill_triangles(kSquare, fill);
    SCOPED_TRACE(::testing::Message() << "origin " << c.origin << " cw " << c.clockwise << " amount " << c.amount);
    // At multiples of 45 degrees the swept share of a square equals the amount.
    EXPECT_NEAR(area(tris), c.amount, 1e-4);
    Vec2 d = centroid(tris) - Vec2{0.5f, 0.5f};
    if (c.centre_side.x != 0) {
      EXPECT_GT(d.x * c.centre_side.x, 0.01f);
    } else {
      EXPECT_NEAR(d.x, 0, 0.02f);
    }
    EXPECT_GT(d.y * c.centre_side.y, 0.01f);
  }
}

TEST(SdlFill, LinearFillsCutAlongTheImageAxes) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Vec2 lo, hi;  // covered part of the unit square
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.3f, {0, 0}, {0.3f, 1}},
      {FillMethod::Horizontal, 1, 0.3f, {0.7f, 0}, {1, 1}},
      {FillMethod::Vertical, 0, 0.6f, {0, 0}, {1, 0.6f}},
      {FillMethod::Vertical, 1, 0.6f, {0, 0.4f}, {1, 1}},
  };
  for (const Case& c : cases) {
    auto tris = fill_triangles(kSquare, FillSpec{c.method, c.origin, true, c.amount});
    ASSERT_EQ(tris.size(), 6u);
    for (const FillVertex& v : tris) {
      EXPECT_GE(v.position.x, c.lo.x - 1e-5f);
      EXPECT_LE(v.position.x, c.hi.x + 1e-5f);
      EXPECT_GE(v.position.y, c.lo.y - 1e-5f);
      EXPECT_LE(v.position.y, c.hi.y + 1e-5f);
      // Texture coordinates follow the cut (texture v runs down).
      EXPECT_NEAR(v.uv.x, v.position.x, 1e-5f);
      EXPECT_NEAR(v.uv.y, 1 - v.position.y, 1e-5f);
    }
    EXPECT_NEAR(area(tris), (c.hi.x - c.lo.x) * (c.hi.y - c.lo.y), 1e-5f);
  }
}

TEST(SdlFill, AmountsOutsideTheRangeAreClamped) {
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
    EXPECT_TRUE(fill_triangles(kSquare, FillSpec{m, 0, true, 0}).empty());
    EXPECT_TRUE(fill_triangles(kSquare, FillSpec{m, 0, true, -2}).empty());
    EXPECT_TRUE(fill_triangles(kSquare, FillSpec{m, 0, true, std::nanf("")}).empty());
    EXPECT_NEAR(area(fill_triangles(kSquare, FillSpec{m, 0, true, 5})), 1, 1e-5f);
  }
  // Without a fill method the amount is ignored.
  EXPECT_NEAR(area(fill_triangles(kSquare, FillSpec{FillMethod::None, 0, true, 0})), 1, 1e-5f);
}

TEST(SdlFill, FillFollowsARotatedImage) {
  // The square turned 90 degrees anticlockwise: its bottom edge now runs up
  // the right side, so "from the left" starts at the bottom of the screen.
  const Vec2 turned[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  auto tris = fill_triangles(turned, FillSpec{FillMethod::Horizontal, 0, true, 0.25f});
  EXPECT_NEAR(area(tris), 0.25f, 1e-5f);
  for (const FillVertex& v : tris) EXPECT_LE(v.position.y, 0.25f + 1e-5f);
}

}  // namespace
}  // namespace engine
