/*
 * Reads the two board layout files into plain structs and stops at the first mistake. A Reader
 * holds the parsed document and offers one checked getter per kind of value; the two functions at
 * the end walk the sections and fill the structs through it. The getters take the parent object
 * together with its dotted path, which serves only for messages, so the path passed must match the
 * object. Keys that nobody asks for are not reported.
 */
#include "tools/cooker/boards/board_layout.h"

#include <nlohmann/json.hpp>

#include "tools/cooker/animation/json_source.h"
#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

using Json = nlohmann::json;

// Reads keys of one layout file; every mistake names the file and the key's path.
class Reader {
 public:
  // Builds the path shown in messages: "puzzle3" and "frame" give "puzzle3.frame", while a key at
  // the top level, whose parent path is empty, stays as it is.
  static std::string join(const std::string& parent_key, const std::string& name) {
    return parent_key.empty() ? name : parent_key + "." + name;
  }

  // file_ is declared before doc_ and so is initialised first; fail() can then name the file from
  // the constructor's body on.
  explicit Reader(const std::filesystem::path& file) : file_(file.string()), doc_(read_json_source(file)) {
    if (!doc_.is_object()) fail("", "the layout is a JSON object");
  }

  const Json& root() const { return doc_; }

  // Never returns, and the getters count on that: the lines after a failed test read the value
  // without testing it again. An empty key means the document as a whole.
  [[noreturn]] void fail(const std::string& key, const std::string& what) const {
    throw CookError{file_, 0, (key.empty() ? "" : "\"" + key + "\": ") + what};
  }

  // A parent that is not an object is reported as the key missing, instead of letting the JSON
  // library throw an error without the file's name. The result refers into doc_, so it must not
  // outlive the Reader.
  const Json& at(const Json& parent, const std::string& parent_key, const std::string& name) const {
    const std::string key = join(parent_key, name);
    if (!parent.is_object() || !parent.contains(name)) fail(key, "missing");
    return parent.at(name);
  }

  // Unless `positive` is set, zero and negative numbers pass, as offsets and margins may need.
  // With it, 0 itself is refused.
  double number(const Json& parent, const std::string& pk, const std::string& name, bool positive = false) const {
    const Json& v = at(parent, pk, name);
    const std::string key = join(pk, name);
    if (!v.is_number()) fail(key, "a number");
    const double d = v.get<double>();
    if (positive && d <= 0) fail(key, "a number above 0");
    return d;
  }

  std::string text(const Json& parent, const std::string& pk, const std::string& name) const {
    const Json& v = at(parent, pk, name);
    if (!v.is_string() || v.get<std::string>().empty()) fail(join(pk, name), "a non-empty string");
    return v.get<std::string>();
  }

  // The tests run from left to right, so the elements are looked at only once the value is known
  // to be an array of two.
  Point point_of(const Json& v, const std::string& key) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) fail(key, "[x, y]");
    return {v[0].get<double>(), v[1].get<double>()};
  }

  Point point(const Json& parent, const std::string& pk, const std::string& name) const {
    return point_of(at(parent, pk, name), join(pk, name));
  }

  Point size(const Json& parent, const std::string& pk, const std::string& name) const {
    const Point p = point(parent, pk, name);
    if (p.x <= 0 || p.y <= 0) fail(join(pk, name), "a size: both sides above 0");
    return p;
  }

  // `at_least` is a minimum: a longer list is accepted and kept whole. Elements are numbered from
  // 0 in messages, so the third bad place reads "puzzle3.places[2]".
  std::vector<Point> points(const Json& parent, const std::string& pk, const std::string& name,
                            std::size_t at_least) const {
    const Json& v = at(parent, pk, name);
    const std::string key = join(pk, name);
    if (!v.is_array() || v.size() < at_least) fail(key, "a list of at least " + std::to_string(at_least) + " [x, y]");
    std::vector<Point> out;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(point_of(v[i], key + "[" + std::to_string(i) + "]"));
    return out;
  }

  // The values fill Placed by position, so their order here must follow the order of its fields.
  // Braces also evaluate them in that order, which makes the sprite the first to be reported.
  Placed placed_of(const Json& v, const std::string& key) const {
    return {text(v, key, "sprite"), point(v, key, "centre"), size(v, key, "size")};
  }

  // An empty list passes here; a caller that needs an element has to test for it.
  std::vector<Placed> placed_list(const Json& parent, const std::string& pk, const std::string& name) const {
    const Json& v = at(parent, pk, name);
    const std::string key = join(pk, name);
    if (!v.is_array()) fail(key, "a list of {\"sprite\", \"centre\", \"size\"}");
    std::vector<Placed> out;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(placed_of(v[i], key + "[" + std::to_string(i) + "]"));
    return out;
  }

  // `count` is the least number of positions. Without with_carry_max the key is neither required
  // nor read, and carry_max is left as the row was created.
  CrabRow crabs(const Json& parent, const std::string& pk, const std::string& name, std::size_t count,
                bool with_carry_max) const {
    const std::string key = join(pk, name);
    const Json& c = at(parent, pk, name);
    CrabRow row;
    row.start = point(c, key, "start");
    row.holder_size = size(c, key, "holder_size");
    row.positions = points(c, key, "positions", count);
    if (with_carry_max) row.carry_max = number(c, key, "carry_max", true);
    row.carry_sink = number(c, key, "carry_sink");
    row.glow = glow_at(c, key);
    return row;
  }

  // The key is fixed as "glow" and looked up directly under the parent, so the same getter serves
  // "crabs.glow", "puzzle3.crabs.glow" and "puzzle4.glow".
  Glow glow_at(const Json& parent, const std::string& pk) const {
    const std::string key = join(pk, "glow");
    const Json& g = at(parent, pk, "glow");
    return {text(g, key, "sprite"), number(g, key, "scale", true), text(g, key, "color")};
  }

  // Sway may be 0 or negative, but its duration and the tile width must be above 0. The order of
  // the values is again that of the struct's fields.
  WaterLayer water(const Json& parent, const std::string& pk, const std::string& name) const {
    const std::string key = join(pk, name);
    const Json& w = at(parent, pk, name);
    return {text(w, key, "sprite"),
            size(w, key, "size"),
            number(w, key, "y"),
            number(w, key, "sway"),
            number(w, key, "sway_seconds", true),
            number(w, key, "tile_width", true)};
  }

 private:
  std::string file_;
  Json doc_;
};

// Three crabs carry the three letter pieces and the three candidates.
constexpr std::size_t kCrabs = 3;
// Also the least number of crab positions in puzzle 3, one for each picture.
constexpr std::size_t kPuzzle3Pictures = 3;
constexpr std::size_t kPuzzle4Pictures = 4;

}  // namespace

// The structs hold copies of the values, so nothing in the result refers to the Reader, which is
// gone on return.
LetterBoardLayout read_letter_board_layout(const std::filesystem::path& file) {
  const Reader r(file);
  const Json& d = r.root();
  LetterBoardLayout l;
  l.file = file;
  l.board_size = r.size(r.at(d, "", "board"), "board", "size");
  // The section is fetched first and its path then given again by hand, because placed_of takes
  // the object itself and not its parent.
  l.frame = r.placed_of(r.at(d, "", "frame"), "frame");
  const Json& letter = r.at(d, "", "letter");
  l.letter_centre = r.point(letter, "letter", "centre");
  l.letter_size = r.number(letter, "letter", "size", true);
  l.letter_crop_margin = r.number(letter, "letter", "crop_margin");
  const Json& choice = r.at(d, "", "choice");
  l.choice_centre = r.point(choice, "choice", "centre");
  l.choice_size = r.number(choice, "choice", "size", true);
  l.candidate_size = r.number(choice, "choice", "candidate_size", true);
  const Json& animal = r.at(d, "", "animal");
  l.animal_centre = r.point(animal, "animal", "centre");
  l.animal_size = r.number(animal, "animal", "size", true);
  l.animal_crop_margin = r.number(animal, "animal", "crop_margin");
  const Json& label = r.at(d, "", "label");
  l.label_centre = r.point(label, "label", "centre");
  l.label_size = r.size(label, "label", "size");
  l.label_font = r.text(label, "label", "font");
  l.label_font_size = r.number(label, "label", "font_size", true);
  l.crabs = r.crabs(d, "", "crabs", kCrabs, true);
  const Json& dist = r.at(d, "", "distance");
  l.piece_distance_min = r.number(dist, "distance", "piece_min", true);
  l.piece_distance_max = r.number(dist, "distance", "piece_max", true);
  // Two limits can each be valid and still contradict each other, so they are compared once both
  // are read. Equal values pass: 40 and 40 are accepted, a minimum of 40 with a maximum of 39 is
  // not.
  if (l.piece_distance_max < l.piece_distance_min) r.fail("distance.piece_max", "at least piece_min");
  l.neighbour_share = r.number(dist, "distance", "neighbour_share", true);
  l.choice_distance = r.number(dist, "distance", "choice", true);
  l.animal_distance = r.number(dist, "distance", "animal", true);
  return l;
}

PictureBoardLayout read_picture_board_layout(const std::filesystem::path& file) {
  const Reader r(file);
  const Json& d = r.root();
  PictureBoardLayout l;
  l.file = file;
  l.board_size = r.size(r.at(d, "", "board"), "board", "size");
  l.voice = r.text(d, "", "voice");
  // Only these two codes are accepted here, even if the voice tables list further languages.
  if (l.voice != "ar" && l.voice != "en") r.fail("voice", "\"ar\" or \"en\"");

  const Json& p3 = r.at(d, "", "puzzle3");
  l.frame3 = r.placed_of(r.at(p3, "puzzle3", "frame"), "puzzle3.frame");
  // Only a minimum is enforced for each list, so places and crab positions may differ in length if
  // one of them is longer than three.
  l.places3 = r.points(p3, "puzzle3", "places", kPuzzle3Pictures);
  l.place3_size = r.number(p3, "puzzle3", "place_size", true);
  l.carry3_size = r.number(p3, "puzzle3", "carry_size", true);
  l.distance3 = r.number(p3, "puzzle3", "distance", true);
  l.crabs3 = r.crabs(p3, "puzzle3", "crabs", kPuzzle3Pictures, false);

  const Json& p4 = r.at(d, "", "puzzle4");
  // Places and pictures are separate lists, each with at least four points; their lengths are not
  // compared with each other.
  l.places4 = r.points(p4, "puzzle4", "places", kPuzzle4Pictures);
  l.pictures4 = r.points(p4, "puzzle4", "pictures", kPuzzle4Pictures);
  l.place4_size = r.number(p4, "puzzle4", "place_size", true);
  l.picture4_size = r.number(p4, "puzzle4", "picture_size", true);
  l.distance4 = r.number(p4, "puzzle4", "distance", true);
  l.glow4 = r.glow_at(p4, "puzzle4");
  l.water_back = r.water(p4, "puzzle4", "water_back");
  l.water_front = r.water(p4, "puzzle4", "water_front");
  l.cover = r.placed_list(p4, "puzzle4", "cover");
  l.bottom = r.placed_list(p4, "puzzle4", "bottom");
  // The board shows the front layer's first child and hides the bottom's: both must exist.
  if (l.cover.empty()) r.fail("puzzle4.cover", "at least one picture");
  // Tested after both lists are read, so a malformed entry in either is reported before an empty
  // list is.
  if (l.bottom.empty()) r.fail("puzzle4.bottom", "at least one picture");
  return l;
}

}  // namespace cooker
