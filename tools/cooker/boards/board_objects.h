#pragma once
// Building blocks of the generated boards, as content JSON (the format of
// engine/scene/CONTENT_FORMAT.md): rectangles, images, colliders, objects,
// the part of a piece's sprite that shows it, and crabs copied from the
// Crab template with a piece in their claws.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/cooker/boards/board_layout.h"
#include "tools/cooker/scenes/shown_size_check.h"
#include "tools/cooker/visual/image.h"

namespace cooker::boards {

using Obj = nlohmann::ordered_json;

// A rectangle anchored at its parent's centre, `pos` being its own centre.
Obj centred_rect(Point pos, Point size);
// A rectangle covering its parent exactly: children placed in it share the parent's frame.
Obj stretched_rect();

struct ImageLook {
  std::string color;  // "#rrggbbaa"; empty: untinted
  bool enabled = true;
  bool raycast_target = false;
  bool has_uv = false;
  Point uv_offset, uv_scale{1, 1};
};
Obj image(const std::string& sprite, const ImageLook& look = {});
Obj text(const std::string& words, const std::string& font, double size, const std::string& color);
// A collider of the piece's own rectangle (of `rect_size`), grown around its
// centre to at least kMinPressSide a side; the board switches a disabled one
// on when the crabs have arrived.
Obj box_collider(bool enabled, Point rect_size);

Obj object(const std::string& name, Obj rect, Obj components = Obj::array(), Obj children = Obj::array(),
           bool active = true);

// The part of a 512² (or 256²) piece sprite that holds the piece: its box on
// the canvas widened by a margin (the hint's rim lies just outside the ink).
struct Crop {
  Point size;    // canvas pixels
  Point centre;  // from the canvas centre, canvas pixels, y up
  Point uv_offset, uv_scale;
};
Crop crop_of(const Box& box, int canvas_width, int canvas_height, double margin);
ImageLook cropped(const Crop& c, ImageLook look = {});

// The crab rig of content/templates/Crab.json, written out in full for each
// crab of a board (a template instance can take no children of its own).
class CrabRig {
 public:
  // Throws a CookError naming the file when it is not a crab with a "Hold".
  static CrabRig read(const std::filesystem::path& file);

  // A crab at `position` in its holder, with the expression controller, the
  // marker glow (child 0) and what it carries (child 1) in front of the rig.
  Obj crab(const std::string& name, Point position, Obj glow, Obj carried) const;
  // A carried thing of `size` whose centre is `height` above the pincers' tips.
  Obj carried_rect(Point size, double height) const;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  Obj root_;
  Point pincers_;  // the pincers' tips (Hold's anchor) from the crab's centre
};

}  // namespace cooker::boards
