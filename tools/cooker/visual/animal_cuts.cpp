/*
 * Reads the table of animal cuts and gives each covered pixel of a rasterised animal the number of
 * its piece. read_animal_cuts gathers the rows into one cut per emoji; cut_animal labels the
 * pixels from that cut's polygons or from bands, then tidies the labels in place. Labels count
 * from 1 and 0 means no piece, so piece k is table.pieces[k - 1]. animal_cut_problem judges the
 * finished cut and needs the same table entry that made it.
 */
#include "tools/cooker/visual/animal_cuts.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/visual/mask_ops.h"

namespace cooker {

namespace {

constexpr int kVisibleCoverage = 32;  // coverage a child sees as part of a piece
constexpr double kCrumbShare = 0.03;  // of the animal: a bit this small is a stray, not a piece
constexpr double kUnitsWide = 36;     // the vector pictures' own width, for checking polygons

// An empty cell between tabs is kept, but one after a last tab is not: "a", tab, "b", tab gives
// two cells.
std::vector<std::string> split_cut_row(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) out.push_back(cell);
  return out;
}

bool parse_polygon(const std::string& text, std::vector<SvgPoint>& out) {
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    const std::size_t comma = pair.find(',');
    if (comma == std::string::npos) return false;
    try {
      std::size_t used = 0;
      const double x = std::stod(pair.substr(0, comma), &used);
      // std::stod stops quietly at the first odd character, so the count it used must cover the
      // whole text: "12a,5" uses 2 of 3 characters and is refused. Text with no number at its
      // start throws, and the catch refuses it too.
      if (used != comma) return false;
      const std::string ys = pair.substr(comma + 1);
      const double y = std::stod(ys, &used);
      if (used != ys.size()) return false;
      if (x < 0 || y < 0 || x > kUnitsWide || y > kUnitsWide) return false;
      out.push_back({x, y});
    } catch (...) {
      return false;
    }
  }
  return out.size() >= 3;
}

// Counts the edges that a ray going right from the point crosses; an odd count means inside. In a
// square from 0,0 to 10,10 the point 5,5 crosses only the edge at x = 10. Starting j at the last
// point closes the outline.
bool inside_polygon(const std::vector<SvgPoint>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const SvgPoint& a = poly[i];
    const SvgPoint& b = poly[j];
    // One end counts as above and the other as not, so a corner on the ray is not counted twice,
    // and a level edge is skipped before it could divide by zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Each piece keeps its biggest part; the other parts under the crumb size
// join the piece they touch most (over several rounds, as joins open new contacts).
void join_crumbs(PieceCut& cut, const Mask& shape) {
  const int w = shape.width, h = shape.height;
  const auto visible = binary(shape, kVisibleCoverage);
  long total = std::count(visible.begin(), visible.end(), 1);
  for (int round = 0; round < 6; ++round) {
    // A snapshot for this round: new labels go to cut.label and are seen only in the next round,
    // so the result does not depend on the order in which crumbs are visited.
    std::vector<std::uint8_t> lab(cut.label.size(), 0);
    for (std::size_t i = 0; i < lab.size(); ++i) lab[i] = visible[i] ? cut.label[i] : 0;
    // Regions of equal labels.
    std::vector<int> region(lab.size(), -1), area, owner;
    std::vector<int> stack;
    for (int s = 0; s < static_cast<int>(lab.size()); ++s) {
      if (!lab[s] || region[s] >= 0) continue;
      const int id = static_cast<int>(area.size());
      area.push_back(0);
      owner.push_back(lab[s]);
      region[s] = id;
      stack.push_back(s);
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        ++area[id];
        const int x = at % w, y = at / w;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const int q = ny * w + nx;
            // The region is marked when the pixel is pushed, not when it is popped, so no pixel is
            // stacked or counted twice. Corners count as contact.
            if (region[q] < 0 && lab[q] == lab[s]) region[q] = id, stack.push_back(q);
          }
      }
    }
    std::vector<int> keep(cut.pieces + 1, -1);
    for (int g = 0; g < static_cast<int>(area.size()); ++g)
      if (keep[owner[g]] < 0 || area[g] > area[keep[owner[g]]]) keep[owner[g]] = g;
    std::vector<std::vector<int>> touch(area.size(), std::vector<int>(cut.pieces + 1, 0));
    for (int i = 0; i < static_cast<int>(lab.size()); ++i) {
      const int g = region[i];
      // A piece's biggest part stays even when it is under the crumb size, so a small piece cannot
      // vanish here. With 10000 visible pixels a part of 300 may be joined; one of 301 stays apart
      // and is left for animal_cut_problem to report.
      if (g < 0 || keep[owner[g]] == g || area[g] > kCrumbShare * static_cast<double>(total)) continue;
      const int x = i % w, y = i / w;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int other = lab[ny * w + nx];
          // Counts pairs of neighbouring pixels, so a long shared border outweighs a short one.
          // Background is left out, which keeps column 0 at zero.
          if (other && other != owner[g]) ++touch[g][other];
        }
    }
    bool changed = false;
    for (int i = 0; i < static_cast<int>(lab.size()); ++i) {
      const int g = region[i];
      if (g < 0) continue;
      const auto& t = touch[g];
      // For a region with no contacts the maximum is the zero in column 0, and the label stays. On
      // a tie the lower piece number wins.
      const int to = static_cast<int>(std::max_element(t.begin(), t.end()) - t.begin());
      if (t[to] > 0) cut.label[i] = static_cast<std::uint8_t>(to), changed = true;
    }
    if (!changed) break;
  }
}

// Faint edge pixels take the piece of their nearest visible neighbour.
void spread_to_edges(PieceCut& cut, const Mask& shape) {
  const int w = shape.width, h = shape.height;
  std::vector<std::uint8_t> spread(cut.label.size(), 0);
  std::vector<int> queue;
  for (int i = 0; i < static_cast<int>(spread.size()); ++i)
    if (shape.v[i] >= kVisibleCoverage && cut.label[i]) spread[i] = cut.label[i], queue.push_back(i);
  // A breadth-first walk from all visible pixels at once, so each pixel is first reached from a
  // nearest one, in steps that may be diagonal. It also crosses empty pixels to reach faint specks
  // lying apart; the last loop clears those empty ones again.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int at = queue[head];
    const int x = at % w, y = at / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int q = ny * w + nx;
        if (!spread[q]) spread[q] = spread[at], queue.push_back(q);
      }
  }
  for (std::size_t i = 0; i < spread.size(); ++i) cut.label[i] = shape.v[i] ? spread[i] : 0;
}

}  // namespace

AnimalCutTable read_animal_cuts(const std::filesystem::path& file) {
  AnimalCutTable table;
  table.file = file;
  std::ifstream in(file);
  if (!in) throw CookError{file.string(), 0, "cannot read the animal cuts table"};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto cells = split_cut_row(line);
    // Throws and so never returns: the code after each check relies on the check having passed.
    auto fail = [&](const std::string& what) { throw CookError{file.string(), number, what}; };
    if (cells.size() != 3 && cells.size() != 4)
      fail("a row is: emoji, animal, piece and shape (or emoji, animal, \"bands\"), split by tabs");
    const std::string emoji = decode_code_points(cells[0]);
    if (emoji.empty()) fail("\"" + cells[0] + "\" is not an emoji written as U+XXXX");
    AnimalCut& cut = table.by_emoji[emoji];
    if (cut.line == 0) cut.line = number, cut.name = cells[1];
    if (cells.size() == 3) {
      if (cells[2] != "bands") fail("a row of three cells is a face cut in bands: \"bands\"");
      if (!cut.pieces.empty() || cut.bands) fail(cells[1] + " is already cut on line " + std::to_string(cut.line));
      cut.bands = true;
      continue;
    }
    if (cut.bands) fail(cells[1] + " is cut in bands on line " + std::to_string(cut.line));
    AnimalPieceShape piece{cells[2], {}};
    // "rest" leaves the polygon empty. A parsed shape has at least three points, so an empty
    // polygon can mean nothing else.
    if (cells[3] == "rest") {
      for (const auto& p : cut.pieces)
        if (p.polygon.empty()) fail(cells[1] + " has two pieces that take the rest");
    } else if (!parse_polygon(cells[3], piece.polygon)) {
      fail("the shape is \"rest\" or at least three points \"x,y\" inside 0..36, split by spaces");
    }
    cut.pieces.push_back(std::move(piece));
    if (cut.pieces.size() > 3) fail(cells[1] + " has more than three pieces");
  }
  // Only possible after the last row, since an animal's rows need not stand together.
  for (const auto& [emoji, cut] : table.by_emoji) {
    if (cut.bands) continue;
    const bool has_rest =
        std::any_of(cut.pieces.begin(), cut.pieces.end(), [](const AnimalPieceShape& p) { return p.polygon.empty(); });
    if (cut.pieces.size() != 3 || !has_rest)
      throw CookError{file.string(), cut.line, cut.name + " needs three pieces, one of them \"rest\""};
  }
  return table;
}

PieceCut cut_animal(const Mask& shape, const AnimalCut& table, const VectorPicture& where) {
  PieceCut cut;
  if (table.bands) {
    cut = cut_bands(shape, 3);
  } else {
    cut.width = shape.width;
    cut.height = shape.height;
    cut.pieces = static_cast<int>(table.pieces.size());
    cut.label.assign(shape.v.size(), 0);
    int rest = 0;
    for (std::size_t k = 0; k < table.pieces.size(); ++k)
      if (table.pieces[k].polygon.empty()) rest = static_cast<int>(k) + 1;
    for (int y = 0; y < shape.height; ++y)
      for (int x = 0; x < shape.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * shape.width + x;
        if (!shape.v[i]) continue;
        // The pixel's centre, taken back to the picture's units: with offset 20 and scale 10, x =
        // 199 gives (199.5 - 20) / 10 = 17.95. Where polygons overlap, the piece listed first
        // takes the pixel.
        const double ux = (x + 0.5 - where.offset_x) / where.scale, uy = (y + 0.5 - where.offset_y) / where.scale;
        int piece = rest;
        for (std::size_t k = 0; k < table.pieces.size(); ++k)
          if (!table.pieces[k].polygon.empty() && inside_polygon(table.pieces[k].polygon, ux, uy)) {
            piece = static_cast<int>(k) + 1;
            break;
          }
        cut.label[i] = static_cast<std::uint8_t>(piece);
      }
  }
  // Crumbs are joined first so that faint edges take the final labels, and measuring comes last
  // because both steps move pixels between pieces.
  join_crumbs(cut, shape);
  spread_to_edges(cut, shape);
  measure_pieces(shape, cut);
  return cut;
}

int piece_shape_count(const PieceCut& cut, const Mask& shape, int k) {
  std::vector<std::uint8_t> on(cut.label.size(), 0);
  // Faint pixels are left out, so a barely visible bridge does not make two parts count as one.
  for (std::size_t i = 0; i < on.size(); ++i) on[i] = cut.label[i] == k && shape.v[i] >= kVisibleCoverage;
  return find_regions(on, shape.width, shape.height).count();
}

std::string animal_cut_problem(const PieceCut& cut, const Mask& shape, const AnimalCut& table) {
  for (int k = 1; k <= cut.pieces; ++k) {
    const std::string name =
        table.bands ? "band " + std::to_string(k) : "the " + table.pieces[static_cast<std::size_t>(k) - 1].name;
    const int shapes = piece_shape_count(cut, shape, k);
    // This also catches a piece with no visible pixels, reported as 0 parts.
    if (shapes != 1) return name + " is in " + std::to_string(shapes) + " parts, not one";
    if (cut.share[static_cast<std::size_t>(k) - 1] < kMinAnimalPieceShare)
      return name + " is " + std::to_string(static_cast<int>(cut.share[static_cast<std::size_t>(k) - 1] * 100)) +
             " % of the animal, under " + std::to_string(static_cast<int>(kMinAnimalPieceShare * 100)) + " %";
  }
  return {};
}

}  // namespace cooker
