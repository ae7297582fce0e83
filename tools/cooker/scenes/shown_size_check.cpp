/*
 * Measures laid-out objects and adds a line to the caller's problem list for each one that is too
 * small to press or whose picture has too few pixels for its shown size. Both checks read world
 * corners, so the canvases must be fitted before they run; check_scene does this at 1920 x 1080.
 * Nothing is thrown here, so one pass can gather several problems.
 */
#include "tools/cooker/scenes/shown_size_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "engine/core/object.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace cooker {

namespace {

constexpr float kRoundingTolerance = 0.5f;  // rounding of generated layouts

struct Extent {
  float width = 0, height = 0;
};

// The upright box round the four corners, in whatever order they come. A turned object measures
// larger than its sides: a 100 x 100 square at 45 degrees gives about 141 x 141.
Extent extent_of(const engine::Vec3 corners[4]) {
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
  }
  return {x1 - x0, y1 - y0};
}

std::string units(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

void check_press(const engine::Object& o, const engine::Vec3 corners[4], const std::string& what,
                 const std::string& file, std::vector<std::string>& problems) {
  const Extent e = extent_of(corners);
  // Both sides must reach the minimum; a long but thin button is still reported. The tolerance
  // lets a side pass that is up to half a unit short.
  if (e.width + kRoundingTolerance >= kMinPressSide && e.height + kRoundingTolerance >= kMinPressSide) return;
  problems.push_back(file + ": " + o.path() + ": " + what + " is " + units(e.width) + " x " + units(e.height) +
                     ", under the " + units(kMinPressSide) + " x " + units(kMinPressSide) + " a small finger needs");
}

// Width and height from a PNG's header; zero when it is not one.
Extent png_size(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {};
  // PNG stores its sizes with the highest byte first, width at byte 16 and height at byte 20: 00
  // 00 07 80 reads as 1920.
  auto be = [&](int at) {
    return static_cast<float>((h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
  };
  return {be(16), be(20)};
}

}  // namespace

void check_press_areas(const engine::Object& root, const std::string& file, std::vector<std::string>& problems) {
  engine::Vec3 corners[4];
  // Passing true takes in inactive objects as well, so panels that start hidden are measured too.
  for (engine::BoxCollider* box : root.get_components_in_children<engine::BoxCollider>(true)) {
    box->world_corners(corners);
    check_press(box->object(), corners, "its collider", file, problems);
  }
  for (engine::Button* button : root.get_components_in_children<engine::Button>(true)) {
    const engine::Object& o = button->object();
    if (o.get_component<engine::BoxCollider>() || !o.has_rect()) continue;  // its colliders were checked
    o.world_corners(corners);
    check_press(o, corners, "the button", file, problems);
  }
}

void check_sprite_sizes(const engine::Object& root, const std::filesystem::path& out_dir,
                        const std::vector<std::string>& prefixes, const std::string& file,
                        std::vector<std::string>& problems) {
  std::map<std::string, Extent> sizes;
  for (engine::Image* image : root.get_components_in_children<engine::Image>(true)) {
    const std::string& id = image->sprite.id();
    // Only ids that begin with one of the prefixes are checked; with no prefixes, nothing is.
    if (std::none_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return id.rfind(p, 0) == 0; }))
      continue;
    auto found = sizes.find(id);
    // Each file is opened once per call, however many images show it. A missing file is kept as 0
    // x 0 and so is reported when the image has a visible size.
    if (found == sizes.end()) found = sizes.emplace(id, png_size(out_dir / "sprites" / (id + ".png"))).first;
    const Extent pixels = found->second;
    engine::Vec3 corners[4];
    image->object().world_corners(corners);
    const Extent shown = extent_of(corners);
    const auto window = image->texture_window();
    // Only the part of the texture in the window counts: 512 pixels at scale 0.5 give 256. The
    // sign is dropped because a negative scale would make the size negative.
    const float have_w = pixels.width * std::fabs(window.scale.x), have_h = pixels.height * std::fabs(window.scale.y);
    const float need_w = shown.width * kWidestScreenScale, need_h = shown.height * kWidestScreenScale;
    // One pixel of slack absorbs rounding in either direction of the picture.
    if (have_w + 1 >= need_w && have_h + 1 >= need_h) continue;
    problems.push_back(file + ": " + image->object().path() + ": " + id + " shows " + units(have_w) + " x " +
                       units(have_h) + " pixels over " + units(need_w) + " x " + units(need_h) +
                       " screen pixels of a 2560-wide screen: draw it bigger");
  }
}

}  // namespace cooker
