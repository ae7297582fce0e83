// The draw log as the reference reads it back: what the game writes for a
// frame (screen pixels, cooked files, labels) comes back item by item, and a
// broken or missing frame is an error, not an empty screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/draw_log.h"
#include "bench/reference/drawn_frame.h"

namespace bench {
namespace {

engine::DrawImage quad(std::string sprite, float x0, float y0, float x1, float y1) {
  engine::DrawImage im;
  im.sprite_id = std::move(sprite);
  im.corners[0] = {x0, y0, 0};
  im.corners[1] = {x1, y0, 0};
  im.corners[2] = {x1, y1, 0};
  im.corners[3] = {x0, y1, 0};
  im.tint = {1, 1, 1, 0.5f};
  return im;
}

// A 200 x 100 screen of world units centred on the origin.
engine::DrawList small_list() {
  engine::DrawList list;
  list.screen_size = {200, 100};
  engine::DrawItem a;
  a.image = quad("art/sea", -100, -50, 100, 50);  // the whole screen
  a.image.uv_offset = {0.25f, 0};
  a.image.uv_scale = {0.5f, 1};
  engine::DrawItem unknown;
  unknown.image = quad("art/missing", 0, 0, 10, 10);
  engine::DrawItem box;
  box.image = quad("", -10, -10, 10, 10);
  engine::DrawItem label;
  label.kind = engine::DrawItem::Kind::Text;
  label.text.text = "two\twords\n";
  label.text.size = 20;
  label.text.wrap = false;
  label.text.corners[0] = {-50, -10, 0};
  label.text.corners[1] = {50, -10, 0};
  label.text.corners[2] = {50, 10, 0};
  label.text.corners[3] = {-50, 10, 0};
  list.items = {a, unknown, box, label};
  return list;
}

app::SpriteFile files(std::string_view id) {
  if (id == "art/sea") return {"/cooked/sea.svg", 64, 32};
  return {};
}

DrawnFrame round_trip(const engine::DrawList& list, engine::Vec2 output, std::string_view phase = "menu") {
  std::istringstream in("phase\tother\nimage\tbroken\nend\n" + app::draw_log_lines("menu", list, output, files));
  return read_drawn_frame(in, phase);
}

TEST(DrawLog, TheReferenceReadsBackWhatTheGameDrewInScreenPixels) {
  const DrawnFrame f = round_trip(small_list(), {400, 200});  // the output twice the list's size
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.items.size(), 3u);  // the unknown sprite is drawn by neither

  const DrawnItem& sea = f.items[0];
  EXPECT_EQ(sea.kind, DrawnItem::Kind::Image);
  EXPECT_EQ(sea.file, "/cooked/sea.svg");
  EXPECT_EQ(sea.width, 64);
  EXPECT_EQ(sea.height, 32);
  // Bottom-left at the screen's bottom-left (y down), top-right at its top-right.
  const std::array<float, 8> corners{0, 200, 400, 200, 400, 0, 0, 0};
  EXPECT_EQ(sea.corners, corners);
  EXPECT_FLOAT_EQ(sea.window[0], 0.25f);
  EXPECT_FLOAT_EQ(sea.window[2], 0.5f);
  EXPECT_EQ(sea.color[3], 128);

  EXPECT_EQ(f.items[1].file, "");  // a plain rectangle
  const DrawnItem& label = f.items[2];
  EXPECT_EQ(label.kind, DrawnItem::Kind::Text);
  EXPECT_EQ(label.text, "two words ");
  EXPECT_EQ(label.pixel_size, 40);
  EXPECT_EQ(label.wrap, 0);
  EXPECT_FLOAT_EQ(label.x, 100);
  EXPECT_FLOAT_EQ(label.y, 80);
  EXPECT_FLOAT_EQ(label.w, 200);
  EXPECT_FLOAT_EQ(label.h, 40);
  // The sea covers the screen, the box a 40 x 40 square.
  EXPECT_DOUBLE_EQ(covered_pixels(f), 400.0 * 200 + 40 * 40);
}

TEST(DrawLog, AMissingOrBrokenFrameIsAnError) {
  EXPECT_NE(round_trip(small_list(), {200, 100}, "puzzle1").error.find("no phase 'puzzle1'"), std::string::npos);
  // The other phase of the same file has a broken line.
  EXPECT_NE(round_trip(small_list(), {200, 100}, "other").error.find("line 2"), std::string::npos);
  std::istringstream cut(app::draw_log_lines("menu", small_list(), {200, 100}, files).substr(0, 40));
  EXPECT_FALSE(read_drawn_frame(cut, "menu").error.empty());
}

TEST(DrawLog, LogsEachPhaseOnceItHasSettled) {
  const auto file = std::filesystem::temp_directory_path() / ("ldg-draw-log-" + std::to_string(::getpid()));
  {
    app::DrawLog log(file.string());
    ASSERT_TRUE(log.open());
    engine::DrawList list;
    list.screen_size = {200, 100};
    for (int i = 0; i < 31; ++i) {
      // Each frame carries its number in its one image's red.
      list.items.assign(1, engine::DrawItem{});
      list.items[0].image = quad("", 0, 0, 1, 1);
      list.items[0].image.tint = {static_cast<float>(i) / 255, 0, 0, 1};
      log.frame(i < 20 ? "menu" : "load", list, {200, 100});
    }
    log.frame("menu", list, {200, 100});  // back in the menu: not logged again
  }
  std::ifstream in(file);
  const DrawnFrame menu = read_drawn_frame(in, "menu");
  ASSERT_EQ(menu.error, "");
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].color[0], app::DrawLog::kSettleFrames);
  std::ifstream again(file);
  std::string text((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("phase\tmenu", text.find("phase\tmenu") + 1), std::string::npos);
  EXPECT_NE(text.find("phase\tload"), std::string::npos);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace bench
