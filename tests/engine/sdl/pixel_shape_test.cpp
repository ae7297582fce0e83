// What the decoder reads from a picture's pixels (opaque or not, the part
// that shows) and how a copy is cut down to that part.
#include "engine/sdl/pixel_shape.h"

#include <gtest/gtest.h>

#include "engine/sdl/sdl_handles.h"

namespace engine {
namespace {

SurfacePtr picture(int w, int h, Uint8 alpha) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 10, 20, 30, alpha));
  return s;
}

void fill(SDL_Surface* s, SDL_Rect r, Uint8 alpha) { SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 200, 100, 50, alpha)); }

bool same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(PixelShape, TheVisiblePartIsWhereAnyAlphaIsWithAMargin) {
  SurfacePtr opaque = picture(40, 30, 255);
  PixelShape shape = mark_shape(opaque.get());
  EXPECT_TRUE(shape.opaque);
  EXPECT_TRUE(same(shape.visible, {0, 0, 40, 30}));

  SurfacePtr waves = picture(100, 80, 0);
  fill(waves.get(), {10, 30, 50, 20}, 255);
  fill(waves.get(), {70, 45, 1, 1}, 1);  // one faint pixel counts
  shape = mark_shape(waves.get());
  EXPECT_FALSE(shape.opaque);
  const int m = kVisibleMargin;
  EXPECT_TRUE(same(shape.visible, {10 - m, 30 - m, 61 + 2 * m, 20 + 2 * m}));
  // The surface carries both to the upload.
  const PixelShape carried = marked_shape(waves.get());
  EXPECT_FALSE(carried.opaque);
  EXPECT_TRUE(same(carried.visible, shape.visible));
  EXPECT_TRUE(marked_shape(opaque.get()).opaque);

  // At an edge the margin stops at the picture's edge; nothing at all shows nothing.
  SurfacePtr corner = picture(16, 16, 0);
  fill(corner.get(), {0, 0, 1, 1}, 255);
  EXPECT_TRUE(same(read_shape(corner.get()).visible, {0, 0, 1 + m, 1 + m}));
  SurfacePtr empty = picture(16, 16, 0);
  const SDL_Rect none = read_shape(empty.get()).visible;
  EXPECT_TRUE(SDL_RectEmpty(&none));
  // An unmarked surface shows everything and is not taken for opaque.
  SurfacePtr plain = picture(8, 8, 255);
  EXPECT_FALSE(marked_shape(plain.get()).opaque);
  EXPECT_TRUE(same(marked_shape(plain.get()).visible, {0, 0, 8, 8}));
}

TEST(PixelShape, ACopyIsCutToTheVisiblePartInProportion) {
  struct Case {
    const char* name;
    SDL_Rect source, dest, visible;
    bool flip_x, flip_y;
    bool draws;
    SDL_Rect want_source, want_dest;
  };
  // A 100 x 100 texture drawn twice its size at (0, 0) unless said otherwise.
  const Case cases[] = {
      {"all visible",
       {0, 0, 100, 100},
       {0, 0, 200, 200},
       {0, 0, 100, 100},
       false,
       false,
       true,
       {0, 0, 100, 100},
       {0, 0, 200, 200}},
      {"bottom half",
       {0, 0, 100, 100},
       {0, 0, 200, 200},
       {0, 50, 100, 50},
       false,
       false,
       true,
       {0, 50, 100, 50},
       {0, 100, 200, 100}},
      {"upside down",
       {0, 0, 100, 100},
       {0, 0, 200, 200},
       {0, 50, 100, 50},
       false,
       true,
       true,
       {0, 50, 100, 50},
       {0, 0, 200, 100}},
      {"left quarter, mirrored",
       {0, 0, 100, 100},
       {10, 0, 200, 200},
       {0, 0, 25, 100},
       true,
       false,
       true,
       {0, 0, 25, 100},
       {160, 0, 50, 200}},
      {"a window of it",
       {50, 0, 50, 100},
       {0, 0, 100, 100},
       {0, 0, 75, 100},
       false,
       false,
       true,
       {50, 0, 25, 100},
       {0, 0, 50, 100}},
      {"nothing of the window shows", {0, 0, 40, 100}, {0, 0, 80, 200}, {50, 0, 50, 100}, false, false, false, {}, {}},
      {"shrunk",
       {0, 0, 100, 100},
       {0, 0, 50, 50},
       {10, 10, 20, 20},
       false,
       false,
       true,
       {10, 10, 20, 20},
       {5, 5, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Rect source = c.source, dest = c.dest;
    ASSERT_EQ(crop_copy(source, dest, c.visible, c.flip_x, c.flip_y), c.draws);
    if (!c.draws) continue;
    EXPECT_TRUE(same(source, c.want_source)) << source.x << "," << source.y << " " << source.w << "x" << source.h;
    EXPECT_TRUE(same(dest, c.want_dest)) << dest.x << "," << dest.y << " " << dest.w << "x" << dest.h;
  }
}

}  // namespace
}  // namespace engine
