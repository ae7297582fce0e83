/*
 * Turns a coverage mask into a map of piece numbers, one byte per pixel, by two routes. cut_letter
 * works on connected regions: it sorts them into body and marks, splits the biggest one through
 * split_region when pieces are left over, then spreads, renumbers and measures. cut_bands sums
 * coverage along one axis and cuts it into equal parts with wavy lines. Both end in
 * measure_pieces, which stores its results by the final labels, so nothing may renumber them
 * afterwards.
 */
#include "tools/cooker/visual/piece_cut.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/cooker/visual/mask_ops.h"
#include "tools/cooker/visual/region_split.h"

namespace cooker {

Mask PieceCut::piece_mask(const Mask& shape, int k) const {
  Mask out(shape.width, shape.height);
  for (std::size_t i = 0; i < out.v.size(); ++i)
    if (label[i] == k) out.v[i] = shape.v[i];
  return out;
}

// Labels must lie in 0..cut.pieces, as label l writes slot l - 1. Shares weigh each pixel by its
// coverage, so a soft edge counts for less than a full pixel.
void measure_pieces(const Mask& shape, PieceCut& cut) {
  const int w = shape.width, h = shape.height;
  cut.share.assign(cut.pieces, 0);
  cut.boxes.assign(cut.pieces, Box{w, h, 0, 0});
  double total = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      const int l = cut.label[i];
      if (!l) continue;
      cut.share[l - 1] += shape.v[i];
      total += shape.v[i];
      Box& b = cut.boxes[l - 1];
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x + 1);
      b.y1 = std::max(b.y1, y + 1);
    }
  for (int k = 0; k < cut.pieces; ++k) {
    if (total > 0) cut.share[k] /= total;
    if (cut.boxes[k].empty()) cut.boxes[k] = {};
  }
}

namespace {

constexpr int kCoreThreshold = 100;  // coverage that counts as the shape's body when finding regions
constexpr double kMarkShare =
    0.3;  // a region under this part of the largest one is a dot or mark (the biggest, za's dot, is 0.17)

// Spreads the labels of the core pixels to every covered pixel (the soft
// edges), each taking its nearest labelled neighbour.
void spread_labels(const Mask& shape, PieceCut& cut) {
  const int w = shape.width, h = shape.height;
  std::vector<int> queue;
  queue.reserve(cut.label.size());
  // The copy may run over uncovered pixels, so a faint speck cut off from the core still gets a
  // label; the last loop clears the uncovered ones.
  std::vector<std::uint8_t> spread = cut.label;
  for (int i = 0; i < static_cast<int>(spread.size()); ++i)
    if (spread[i]) queue.push_back(i);
  // Breadth first from all labelled pixels at once: the first label to arrive is the nearest,
  // counting a diagonal step as one.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int at = queue[head];
    const int x = at % w, y = at / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int q = ny * w + nx;
        if (!spread[q]) {
          spread[q] = spread[at];
          queue.push_back(q);
        }
      }
  }
  for (std::size_t i = 0; i < spread.size(); ++i) cut.label[i] = shape.v[i] ? spread[i] : 0;
}

// Renumbers the pieces: the body right to left as the letter is written, marks last.
void order_pieces(const Mask& shape, PieceCut& cut) {
  std::vector<double> cx(cut.pieces + 1, 0), weight(cut.pieces + 1, 0);
  for (int y = 0; y < shape.height; ++y)
    for (int x = 0; x < shape.width; ++x) {
      const int l = cut.label[static_cast<std::size_t>(y) * shape.width + x];
      if (!l) continue;
      // The small y term breaks ties between stacked pieces: with a mean x of 50 for both and a
      // mean y of 10 and 90, the keys are 49.99 and 49.91, so the upper piece comes first.
      cx[l] += x - 0.001 * y;
      weight[l] += 1;
    }
  std::vector<int> order;
  for (int k = 1; k <= cut.pieces; ++k)
    if (k != cut.marks_piece) order.push_back(k);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return cx[a] / std::max(1.0, weight[a]) > cx[b] / std::max(1.0, weight[b]); });
  if (cut.marks_piece) order.push_back(cut.marks_piece);
  std::vector<std::uint8_t> to(cut.pieces + 1, 0);
  for (int i = 0; i < static_cast<int>(order.size()); ++i) to[order[i]] = static_cast<std::uint8_t>(i + 1);
  for (auto& l : cut.label) l = to[l];
  if (cut.marks_piece) cut.marks_piece = to[cut.marks_piece];
}

// How well the picture matches its own mirror image (0..1, overlap of the shapes).
double mirror_likeness(const Mask& picture, const Box& ink) {
  long both = 0, either = 0;
  for (int y = ink.y0; y < ink.y1; ++y)
    for (int x = ink.x0; x < ink.x1; ++x) {
      // Mirrors within the ink box, so the picture's place on its canvas doesn't matter: for x0 =
      // 10 and x1 = 20, column 10 is compared with 19.
      const bool a = picture.at(x, y) >= 128, b = picture.at(ink.x0 + ink.x1 - 1 - x, y) >= 128;
      both += a && b;
      either += a || b;
    }
  return either ? static_cast<double>(both) / static_cast<double>(either) : 0;
}

}  // namespace

PieceCut cut_letter(const Mask& glyph, int pieces) {
  PieceCut cut;
  cut.width = glyph.width;
  cut.height = glyph.height;
  cut.pieces = pieces;
  cut.label.assign(glyph.v.size(), 0);
  const auto core = binary(glyph, kCoreThreshold);
  const Regions regions = find_regions(core, glyph.width, glyph.height);
  // Nothing solid enough to cut: the labels stay 0, and share and boxes stay empty.
  if (regions.count() == 0) return cut;

  std::vector<int> by_area(regions.count());
  std::iota(by_area.begin(), by_area.end(), 0);
  std::sort(by_area.begin(), by_area.end(), [&](int a, int b) { return regions.area[a] > regions.area[b]; });
  const int largest = regions.area[by_area[0]];
  std::vector<int> body, marks;
  // Areas of 1000, 400 and 170 give a limit of 300: two body regions and one mark. The largest
  // always passes, so body is never empty, and both lists run from big to small.
  for (int r : by_area) (regions.area[r] >= kMarkShare * largest ? body : marks).push_back(r);
  const bool marks_piece = !marks.empty() && pieces >= 2;
  const int body_pieces = pieces - (marks_piece ? 1 : 0);
  // More big regions than body pieces: the smallest of them go with the marks.
  while (static_cast<int>(body.size()) > body_pieces) {
    marks.push_back(body.back());
    body.pop_back();
  }
  const double glyph_area = std::accumulate(core.begin(), core.end(), 0.0);

  std::vector<std::uint8_t> region_piece(regions.count(), 0);
  int next = 1;
  // The biggest body region takes the extra pieces; the others are one piece each.
  const int extra = body_pieces - static_cast<int>(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (i == 0 && extra > 0) {
      const int k = extra + 1;
      Patch p = patch_of(regions, {body[0]}, glyph.width);
      // Turns 12% of the whole letter into a part of this patch: with 1000 core pixels and a patch
      // of 800 it is 0.15.
      const double min_share = 0.12 * glyph_area / p.area;
      const auto lab = split_region(p, k, min_share);
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
          const int l = lab[p.index(x, y)];
          if (l)
            cut.label[static_cast<std::size_t>(y + p.y0) * glyph.width + x + p.x0] =
                static_cast<std::uint8_t>(next + l - 1);
        }
      next += k;
    } else {
      region_piece[body[i]] = static_cast<std::uint8_t>(next++);
    }
  }
  if (marks_piece) {
    cut.marks_piece = next;
    for (int m : marks) region_piece[m] = static_cast<std::uint8_t>(next);
    ++next;
  } else {
    // With no piece of their own the leftovers join piece 1, which lies in the biggest region.
    for (int m : marks) region_piece[m] = 1;
  }
  // region_piece is still 0 for a region that was split, so the labels written above are kept.
  for (std::size_t i = 0; i < core.size(); ++i)
    if (regions.label[i] >= 0 && region_piece[regions.label[i]]) cut.label[i] = region_piece[regions.label[i]];
  cut.pieces = next - 1;
  spread_labels(glyph, cut);
  order_pieces(glyph, cut);
  measure_pieces(glyph, cut);
  return cut;
}

// Bands are numbered from the left or the top. A width of 0.95 of the height is enough to cut
// along x, so a nearly square side-on picture goes that way.
PieceCut cut_bands(const Mask& picture, int pieces) {
  PieceCut cut;
  cut.width = picture.width;
  cut.height = picture.height;
  cut.pieces = pieces;
  cut.label.assign(picture.v.size(), 0);
  const Box ink = ink_box(picture, 0);
  if (ink.empty()) return cut;
  // An animal side on is cut head / body / tail. A face, or anything else that
  // mirrors itself, is cut top to bottom: side by side its pieces would be
  // mirror images of each other. So is anything tall.
  const bool across_x = ink.width() >= 0.95 * ink.height() && mirror_likeness(picture, ink) < 0.8;
  const int length = across_x ? picture.width : picture.height;
  std::vector<double> mass(length + 1, 0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) mass[(across_x ? x : y) + 1] += picture.at(x, y);
  for (int i = 0; i < length; ++i) mass[i + 1] += mass[i];
  std::vector<double> cuts;
  for (int k = 1; k < pieces; ++k) {
    const double goal = mass[length] * k / pieces;
    // The first line with the goal's coverage before it: 90 even columns in 3 pieces give at = 30
    // and 60, so the cuts fall at 29.5 and 59.5, between two pixels.
    const int at = static_cast<int>(std::lower_bound(mass.begin(), mass.end(), goal) - mass.begin());
    cuts.push_back(at - 0.5);
  }
  // The wave swings by a fortieth of the side across, but at least 3 pixels, and repeats 2.5 times
  // over it: 400 across gives 10 and a period of 160.
  const double wave = std::max(3.0, (across_x ? ink.height() : ink.width()) / 40.0);
  const double period = (across_x ? ink.height() : ink.width()) / 2.5;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      if (!picture.at(x, y)) continue;
      const double along = across_x ? x : y, side = across_x ? y : x;
      int band = 1;
      for (std::size_t c = 0; c < cuts.size(); ++c) {
        // Each cut is shifted by 1.7 radians from the one before, so neighbouring cuts don't run
        // parallel.
        const double phase = side / period * 2 * M_PI + static_cast<double>(c) * 1.7;
        if (along > cuts[c] + wave * std::sin(phase)) band = static_cast<int>(c) + 2;
      }
      cut.label[static_cast<std::size_t>(y) * picture.width + x] = static_cast<std::uint8_t>(band);
    }
  spread_labels(picture, cut);
  measure_pieces(picture, cut);
  return cut;
}

}  // namespace cooker
