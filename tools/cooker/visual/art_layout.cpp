/*
 * Writes and reads the JSON layout that records where the pieces of a picture lie on its canvas.
 * piece_layout works out a piece's position, layout_json turns a whole layout into text, and
 * read_layout builds it back, so a key changed in one must change in the other.
 */
#include "tools/cooker/visual/art_layout.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

using Json = nlohmann::json;

Json box_json(const Box& b) { return Json::array({b.x0, b.y0, b.width(), b.height()}); }

// The file holds corner and size while Box holds two corners: [10, 20, 40, 30] becomes x 10 to 50
// and y 20 to 50.
Box box_from(const Json& j) {
  const int x = j.at(0).get<int>(), y = j.at(1).get<int>();
  return {x, y, x + j.at(2).get<int>(), y + j.at(3).get<int>()};
}

}  // namespace

PieceLayout piece_layout(const std::string& sprite, const Box& box, int canvas_width, int canvas_height) {
  PieceLayout p;
  p.sprite = sprite;
  p.box = box;
  p.centre_dx = (box.x0 + box.x1) / 2.0 - canvas_width / 2.0;
  // Subtracted the other way round from x because y turns from down to up: on a canvas 100 high, a
  // box from 20 to 40 gives 50 - 30 = 20. Share and marks are left for the caller.
  p.centre_dy = canvas_height / 2.0 - (box.y0 + box.y1) / 2.0;
  return p;
}

std::string layout_json(const ArtLayout& layout) {
  // One piece a line: small enough to read at a glance and to diff.
  std::string out = "{\"whole\": " + Json(layout.whole).dump() +
                    ",\n \"canvas\": " + Json::array({layout.canvas_width, layout.canvas_height}).dump() +
                    ",\n \"ink\": " + box_json(layout.ink).dump();
  if (!layout.colour.empty()) out += ",\n \"colour\": " + Json(layout.colour).dump();
  out += ",\n \"pieces\": [";
  for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
    const PieceLayout& p = layout.pieces[i];
    // Share is rounded to three places, so 0.33367 reads back as 0.334.
    Json j = {{"sprite", p.sprite},
              {"box", box_json(p.box)},
              {"centre_offset", {p.centre_dx, p.centre_dy}},
              {"share", std::round(p.share * 1000) / 1000}};
    if (p.marks) j["marks"] = true;
    out += (i ? ",\n  " : "\n  ") + j.dump();
  }
  return out + "\n ]}\n";
}

ArtLayout read_layout(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw CookError{file.string(), 0, "cannot open the layout"};
  try {
    const Json doc = Json::parse(in);
    ArtLayout l;
    l.whole = doc.at("whole").get<std::string>();
    l.canvas_width = doc.at("canvas").at(0).get<int>();
    l.canvas_height = doc.at("canvas").at(1).get<int>();
    l.ink = box_from(doc.at("ink"));
    // An empty colour is not written, so a missing key reads as empty; share and marks have
    // defaults too. The keys fetched with at() are required.
    l.colour = doc.value("colour", "");
    for (const Json& j : doc.at("pieces")) {
      PieceLayout p;
      p.sprite = j.at("sprite").get<std::string>();
      p.box = box_from(j.at("box"));
      p.centre_dx = j.at("centre_offset").at(0).get<double>();
      p.centre_dy = j.at("centre_offset").at(1).get<double>();
      p.share = j.value("share", 0.0);
      p.marks = j.value("marks", false);
      l.pieces.push_back(std::move(p));
    }
    return l;
  } catch (const Json::exception& e) {
    throw CookError{file.string(), 0, std::string("malformed layout: ") + e.what()};
  }
}

}  // namespace cooker
