// Sprites are packed again at the most effort: the file must decode to the
// same pixels, never grow, and a file this cannot read is left alone.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/visual/image.h"
#include "tools/cooker/visual/png_repack.h"

namespace cooker {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A picture with some structure, written by the PNG library at its default effort.
std::string plain_png(const fs::path& dir) {
  Image img(120, 90);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.at(x, y) = {static_cast<std::uint8_t>((x * 7) ^ y), static_cast<std::uint8_t>(y * 2),
                      static_cast<std::uint8_t>((x / 10) * 20), static_cast<std::uint8_t>(x < 100 ? 255 : x * 2)};
  engine::SurfacePtr s = surface_from_image(img);
  const fs::path file = dir / "plain.png";
  EXPECT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0) << SDL_GetError();
  return read_all(file);
}

TEST(PngRepack, SamePixelsNeverLarger) {
  test_support::TempFolder dir;
  const std::string before = plain_png(dir.path());
  std::string after = before;
  ASSERT_TRUE(repack_png(after));
  EXPECT_LE(after.size(), before.size());
  write_all(dir.path() / "a.png", before);
  write_all(dir.path() / "b.png", after);
  const Image a = load_png(dir.path() / "a.png"), b = load_png(dir.path() / "b.png");
  ASSERT_EQ(a.width, 120);
  ASSERT_EQ(b.width, a.width);
  ASSERT_EQ(b.height, a.height);
  int differ = 0;
  for (std::size_t i = 0; i < a.px.size(); ++i)
    differ += a.px[i].r != b.px[i].r || a.px[i].g != b.px[i].g || a.px[i].b != b.px[i].b || a.px[i].a != b.px[i].a;
  EXPECT_EQ(differ, 0);
  // Packing twice changes nothing more.
  std::string again = after;
  ASSERT_TRUE(repack_png(again));
  EXPECT_EQ(again, after);
}

TEST(PngRepack, LeavesWhatItCannotReadAlone) {
  test_support::TempFolder dir;
  const std::string good = plain_png(dir.path());
  std::string long_chunk = good;
  long_chunk[8] = '\x7f';  // the header chunk claims far more than the file holds
  std::string bad_pixels = good;
  const std::size_t idat = bad_pixels.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  bad_pixels[idat + 6] ^= 0x55;  // the packed pixels damaged
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a and some more bytes to read"},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"no end chunk", good.substr(0, good.size() - 12)},
      {"a chunk longer than the file", long_chunk},
      {"damaged pixels", bad_pixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.bytes;
    EXPECT_FALSE(repack_png(bytes));
    EXPECT_EQ(bytes, c.bytes);
  }
}

}  // namespace
}  // namespace cooker
