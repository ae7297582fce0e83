#include "tools/cooker/boards/board_objects.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "tools/cooker/animation/json_source.h"
#include "tools/cooker/cook_context.h"

namespace cooker::boards {

namespace {

// Hundredths of a canvas unit are finer than any screen shows; rounding keeps
// the generated files readable and stable.
double tidy(double v) {
  const double r = std::round(v * 100) / 100;
  return r == 0 ? 0 : r;
}

Obj pair(Point p) { return Obj::array({tidy(p.x), tidy(p.y)}); }

double tidy_uv(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

Obj centred_rect(Point pos, Point size) {
  return {{"anchor_min", {0.5, 0.5}},
          {"anchor_max", {0.5, 0.5}},
          {"pivot", {0.5, 0.5}},
          {"anchored_position", pair(pos)},
          {"size", pair(size)}};
}

Obj stretched_rect() {
  return {{"anchor_min", {0, 0}},
          {"anchor_max", {1, 1}},
          {"pivot", {0.5, 0.5}},
          {"anchored_position", {0, 0}},
          {"size", {0, 0}}};
}

Obj image(const std::string& sprite, const ImageLook& look) {
  Obj fields = {{"sprite", sprite}, {"raycast_target", look.raycast_target}};
  if (!look.color.empty()) fields["color"] = look.color;
  if (look.has_uv) {
    fields["uv_offset"] = Obj::array({tidy_uv(look.uv_offset.x), tidy_uv(look.uv_offset.y)});
    fields["uv_scale"] = Obj::array({tidy_uv(look.uv_scale.x), tidy_uv(look.uv_scale.y)});
  }
  Obj c = {{"type", "Image"}};
  if (!look.enabled) c["enabled"] = false;
  c["fields"] = std::move(fields);
  return c;
}

Obj text(const std::string& words, const std::string& font, double size, const std::string& color) {
  return {{"type", "Text"},
          {"fields", {{"text", words}, {"font", font}, {"size", tidy(size)}, {"color", color}, {"wrap", false}}}};
}

Obj box_collider(bool enabled, Point rect_size) {
  Obj c = {{"type", "BoxCollider"}};
  if (!enabled) c["enabled"] = false;
  if (rect_size.x >= kMinPressSide && rect_size.y >= kMinPressSide) {
    c["fields"] = {{"fit_rect", true}};
  } else {
    // A thin piece (a dot, a tail) is taken in a box a small finger can hit.
    const double side = kMinPressSide;
    c["fields"] = {{"fit_rect", false},
                   {"size", Obj::array({std::max(rect_size.x, side), std::max(rect_size.y, side)})},
                   {"offset", Obj::array({0, 0})}};
  }
  return c;
}

Obj object(const std::string& name, Obj rect, Obj components, Obj children, bool active) {
  Obj o = {{"name", name}};
  if (!active) o["active"] = false;
  o["rect"] = std::move(rect);
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

Crop crop_of(const Box& box, int canvas_width, int canvas_height, double margin) {
  const double w = canvas_width, h = canvas_height;
  const double x0 = std::max(0.0, box.x0 - margin), x1 = std::min(w, box.x1 + margin);
  const double y0 = std::max(0.0, box.y0 - margin), y1 = std::min(h, box.y1 + margin);
  Crop c;
  c.size = {x1 - x0, y1 - y0};
  c.centre = {(x0 + x1) / 2 - w / 2, h / 2 - (y0 + y1) / 2};
  // Texture coordinates run up from the bottom edge.
  c.uv_offset = {x0 / w, (h - y1) / h};
  c.uv_scale = {(x1 - x0) / w, (y1 - y0) / h};
  return c;
}

ImageLook cropped(const Crop& c, ImageLook look) {
  look.has_uv = true;
  look.uv_offset = c.uv_offset;
  look.uv_scale = c.uv_scale;
  return look;
}

CrabRig CrabRig::read(const std::filesystem::path& file) {
  read_json_source(file);  // a broken file stops here, naming its line
  std::ifstream in(file, std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Obj doc = Obj::parse(source, nullptr, true, /*ignore_comments=*/true);
  CrabRig rig;
  rig.file_ = file;
  if (!doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
    throw CookError{file.string(), 0, "the crab template has one root object"};
  rig.root_ = doc["objects"][0];
  const Obj* hold = nullptr;
  if (rig.root_.contains("children"))
    for (const Obj& c : rig.root_["children"])
      if (c.value("name", "") == "Hold") hold = &c;
  if (!hold || !hold->contains("rect") || !(*hold)["rect"].contains("anchor_min"))
    throw CookError{file.string(), 0, "the crab has no \"Hold\" child with a rect: the boards put pieces there"};
  const Obj& a = (*hold)["rect"]["anchor_min"];
  const Obj* size = rig.root_.contains("rect") ? &rig.root_["rect"] : nullptr;
  if (!size || !size->contains("size") || !(*size)["size"].is_array())
    throw CookError{file.string(), 0, "the crab has no rect size: the boards place pieces by it"};
  // Where Hold's anchor lies from the crab's centre.
  rig.pincers_ = {(a.at(0).get<double>() - 0.5) * (*size)["size"].at(0).get<double>(),
                  (a.at(1).get<double>() - 0.5) * (*size)["size"].at(1).get<double>()};
  return rig;
}

Obj CrabRig::crab(const std::string& name, Point position, Obj glow, Obj carried) const {
  Obj o = root_;
  o["name"] = name;
  o["rect"]["anchored_position"] = pair(position);
  Obj components = o.value("components", Obj::array());
  components.push_back({{"type", "SelfAnimcontroller"}});
  o["components"] = std::move(components);
  // Glow and piece go in front of the rig's own parts: the crab's state
  // machine keys its parts by name, so their order does not matter to it,
  // and the board finds an animal piece as the crab's child 1.
  Obj children = Obj::array({std::move(glow), std::move(carried)});
  for (const Obj& c : root_.value("children", Obj::array())) children.push_back(c);
  // Put back in the order the keys are written elsewhere in the boards.
  Obj ordered = {{"name", o["name"]}};
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it.key() != "name" && it.key() != "children") ordered[it.key()] = it.value();
  ordered["children"] = std::move(children);
  return ordered;
}

Obj CrabRig::carried_rect(Point size, double height) const {
  // Anchored at the crab's centre like the slots in their parents: a piece
  // moved onto the drag layer keeps its anchors, and its anchored position
  // is compared with its slot's.
  return centred_rect({pincers_.x, pincers_.y + height}, size);
}

}  // namespace cooker::boards
