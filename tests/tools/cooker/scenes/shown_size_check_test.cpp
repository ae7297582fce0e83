// The board check's sizes: a picture or animal is drawn from at least as many
// pixels as it covers on a 2560-pixel-wide screen (canvas size x 2560 / 1920),
// cropped parts by the pixels they show; other sprites are not its concern.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/boards/board_check.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/visual/image.h"

namespace cooker {
namespace {

using test_support::TempFolder;

void write_sprite(const TempFolder& out, const std::string& id, int side) {
  std::string error;
  std::filesystem::create_directories((out.path() / "sprites" / id).parent_path());
  ASSERT_TRUE(save_png(Image(side, side), out.path() / "sprites" / (id + ".png"), error)) << error;
}

TEST(ShownSizeCheck, PicturesAndAnimalsHaveAPixelForEveryScreenPixelOfAWideScreen) {
  TempFolder out;
  write_sprite(out, "animals/1/piece_1", 512);
  write_sprite(out, "pictures/1/p3_1", 256);
  write_sprite(out, "art/ui/play", 64);
  const boards::BoardCheck check(out.path(), boards::board_assets(out.path()));
  struct Case {
    const char* sprite;
    double side;  // canvas units
    double crop;  // uv scale: the part of the sprite shown
    bool crisp;
  };
  for (const Case& c : {
           Case{"animals/1/piece_1", 380, 1, true},     // 507 screen pixels from 512
           Case{"animals/1/piece_1", 400, 1, false},    // 533 from 512
           Case{"pictures/1/p3_1", 190, 1, true},       // 253 from 256
           Case{"pictures/1/p3_1", 200, 1, false},      // 267 from 256
           Case{"animals/1/piece_1", 180, 0.5, true},   // 240 from 256 of them
           Case{"animals/1/piece_1", 200, 0.5, false},  // 267 from 256
           Case{"art/ui/play", 400, 1, true},           // not a picture: drawn as its author chose
       }) {
    nlohmann::ordered_json image = {{"sprite", c.sprite}, {"uv_scale", {c.crop, c.crop}}};
    const nlohmann::ordered_json board = {
        {"objects",
         {{{"name", "Board"},
           {"rect", {{"size", {1920, 1080}}}},
           {"children",
            {{{"name", "Shown"},
              {"rect", {{"anchor_min", {0.5, 0.5}}, {"anchor_max", {0.5, 0.5}}, {"size", {c.side, c.side}}}},
              {"components", {{{"type", "Image"}, {"fields", image}}}}}}}}}}};
    std::string message;
    try {
      check.check(board, "Board", "board.json");
    } catch (const CookError& e) {
      message = e.message;
    }
    SCOPED_TRACE(std::string(c.sprite) + " at " + std::to_string(c.side) + " crop " + std::to_string(c.crop));
    if (c.crisp)
      EXPECT_EQ(message, "");
    else
      EXPECT_NE(message.find("Board/Shown: " + std::string(c.sprite) + " shows"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace cooker
