/*
 * Divides one connected patch of pixels into k labelled pieces by proposing many cuts and judging
 * a few. split_region gives the pixels an order, along four directions and by distance from the
 * two ends of the stroke, and try_ordering turns each order into candidate splits by placing
 * thresholds on a histogram. The best candidates are then tidied by merge_fragments and
 * straighten_cuts and scored again by judge, since tidying moves the borders. In the label arrays
 * 0 is off the patch and 1..k are the pieces; patch_of builds the patch from regions of the whole
 * image.
 */
#include "tools/cooker/visual/region_split.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

namespace cooker {

namespace {

// A 40-pixel cut through 40000 pixels costs 0.9 * 40 / 200 = 0.18 of score, where a perfectly even
// split earns 1.
constexpr double kCutWeight = 0.9;       // how much a long cut costs against an even split
constexpr double kMinSplitShare = 0.18;  // of the region being split, while searching

// Geodesic distance inside the patch from one pixel (infinite where unreachable).
std::vector<float> geodesic(const Patch& p, int from) {
  // Dijkstra over the patch's pixels, a straight step costing 1 and a diagonal one the square root
  // of 2. Unlike a plain distance, this follows the stroke round its bends.
  std::vector<float> d(p.on.size(), std::numeric_limits<float>::infinity());
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  d[from] = 0;
  open.push({0, from});
  const float diag = std::sqrt(2.0f);
  while (!open.empty()) {
    auto [dist, at] = open.top();
    open.pop();
    if (dist > d[at]) continue;
    const int x = at % p.w, y = at / p.w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= p.w || ny >= p.h) continue;
        const int q = p.index(nx, ny);
        if (!p.on[q]) continue;
        const float nd = dist + (dx && dy ? diag : 1.0f);
        if (nd < d[q]) {
          d[q] = nd;
          open.push({nd, q});
        }
      }
  }
  return d;
}

// Skips unreachable pixels; the first of equals wins, and -1 means there was none.
int farthest(const Patch& p, const std::vector<float>& d) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(d.size()); ++i)
    if (p.on[i] && std::isfinite(d[i]) && (best < 0 || d[i] > d[best])) best = i;
  return best;
}

// 8-connected runs of equal non-zero labels: a region index per pixel (-1 off).
Regions label_regions(const Patch& p, const std::vector<std::uint8_t>& lab) {
  Regions r;
  r.label.assign(lab.size(), -1);
  std::vector<int> stack;
  for (int start = 0; start < static_cast<int>(lab.size()); ++start) {
    if (!lab[start] || r.label[start] >= 0) continue;
    const int id = r.count();
    r.area.push_back(0);
    r.label[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++r.area[id];
      const int x = at % p.w, y = at / p.w;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= p.w || ny >= p.h) continue;
          const int q = p.index(nx, ny);
          if (lab[q] == lab[start] && r.label[q] < 0) {
            r.label[q] = id;
            stack.push_back(q);
          }
        }
    }
  }
  return r;
}

// Makes every label one connected blob: stray bits join the neighbour they touch most.
void merge_fragments(const Patch& p, std::vector<std::uint8_t>& lab, int k) {
  // A stray can join a label whose own bit moves away in the same round, so the check is repeated,
  // at most 8 times.
  for (int round = 0; round < 8; ++round) {
    const Regions r = label_regions(p, lab);
    // Each label keeps its biggest region; the rest are strays.
    std::vector<int> keep(k + 1, -1), owner(r.count(), 0);
    for (int i = 0; i < static_cast<int>(lab.size()); ++i)
      if (r.label[i] >= 0) owner[r.label[i]] = lab[i];
    for (int g = 0; g < r.count(); ++g)
      if (keep[owner[g]] < 0 || r.area[g] > r.area[keep[owner[g]]]) keep[owner[g]] = g;
    if (r.count() == std::count_if(keep.begin() + 1, keep.end(), [](int g) { return g >= 0; })) return;
    std::vector<std::vector<int>> touch(r.count(), std::vector<int>(k + 1, 0));
    for (int i = 0; i < static_cast<int>(lab.size()); ++i) {
      const int g = r.label[i];
      if (g < 0 || keep[owner[g]] == g) continue;
      const int x = i % p.w, y = i / p.w;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= p.w || ny >= p.h) continue;
          const int other = lab[p.index(nx, ny)];
          // Counts from labels not yet changed; the recolouring waits for the next loop, so a
          // stray moves as a whole to one label.
          if (other && other != owner[g]) ++touch[g][other];
        }
    }
    bool changed = false;
    for (int i = 0; i < static_cast<int>(lab.size()); ++i) {
      const int g = r.label[i];
      if (g < 0 || keep[owner[g]] == g) continue;
      const auto& t = touch[g];
      const int to = static_cast<int>(std::max_element(t.begin(), t.end()) - t.begin());
      // Touching label 1 at 12 places and label 3 at 30 sends the stray to 3. A stray that touches
      // no other label has only zeros and stays as it is.
      if (t[to] > 0) {
        lab[i] = static_cast<std::uint8_t>(to);
        changed = true;
      }
    }
    if (!changed) return;
  }
}

// Replaces each cut between two pieces by a straight line across the stroke:
// cuts that follow distance fronts come out crooked where the stroke bends.
void straighten_cuts(const Patch& p, std::vector<std::uint8_t>& lab, int k) {
  struct EdgePoint {
    double x, y;
  };
  const int n = static_cast<int>(lab.size());
  for (int a = 1; a <= k; ++a)
    for (int b = a + 1; b <= k; ++b) {
      std::vector<EdgePoint> edge;
      // Collects the midpoints between side-by-side pixels of a and b: columns 10 and 11 meet at
      // 10.5.
      for (int i = 0; i < n; ++i) {
        if (lab[i] != a) continue;
        const int x = i % p.w, y = i / p.w;
        const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
        for (int d = 0; d < 4; ++d)
          if (nx[d] >= 0 && ny[d] >= 0 && nx[d] < p.w && ny[d] < p.h && lab[p.index(nx[d], ny[d])] == b)
            edge.push_back({(x + nx[d]) / 2.0, (y + ny[d]) / 2.0});
      }
      // A shape with a loop can meet its neighbour in two places: one line per meeting.
      std::vector<int> group(edge.size(), -1);
      int groups = 0;
      for (std::size_t s = 0; s < edge.size(); ++s) {
        if (group[s] >= 0) continue;
        // Points within 2.5 pixels on both axes chain into one group, so a cut stays whole across
        // small gaps in the edge.
        std::vector<std::size_t> todo = {s};
        group[s] = groups;
        while (!todo.empty()) {
          const std::size_t at = todo.back();
          todo.pop_back();
          for (std::size_t o = 0; o < edge.size(); ++o)
            if (group[o] < 0 && std::fabs(edge[o].x - edge[at].x) <= 2.5 && std::fabs(edge[o].y - edge[at].y) <= 2.5) {
              group[o] = groups;
              todo.push_back(o);
            }
        }
        ++groups;
      }
      for (int g = 0; g < groups; ++g) {
        double cx = 0, cy = 0, count = 0;
        for (std::size_t s = 0; s < edge.size(); ++s)
          if (group[s] == g) cx += edge[s].x, cy += edge[s].y, ++count;
        // Fewer than four points say too little about a direction; this meeting keeps its cut.
        if (count < 4) continue;
        cx /= count;
        cy /= count;
        double sxx = 0, syy = 0, sxy = 0;
        for (std::size_t s = 0; s < edge.size(); ++s)
          if (group[s] == g) {
            const double dx = edge[s].x - cx, dy = edge[s].y - cy;
            sxx += dx * dx, syy += dy * dy, sxy += dx * dy;
          }
        // Direction of the points' greatest spread. On a vertical cut sxx and sxy are 0, atan2
        // gives pi, and half of it points along y.
        const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
        const double ux = std::cos(angle), uy = std::sin(angle);  // along the cut
        double half = 0;
        for (std::size_t s = 0; s < edge.size(); ++s)
          if (group[s] == g) half = std::max(half, std::fabs((edge[s].x - cx) * ux + (edge[s].y - cy) * uy));
        // The band grows with the cut: a half length of 10 gives 13 along it and 10 to either
        // side.
        const double reach = half + 3, depth = 0.6 * half + 4;
        // The pixels of either piece near this meeting, reached from it without leaving the band.
        auto in_band = [&](int i) {
          const double dx = i % p.w - cx, dy = i / p.w - cy;
          return std::fabs(dx * ux + dy * uy) <= reach && std::fabs(-dx * uy + dy * ux) <= depth;
        };
        std::vector<std::uint8_t> seen(lab.size(), 0);
        std::vector<int> todo, band;
        for (std::size_t s = 0; s < edge.size(); ++s)
          if (group[s] == g) {
            const int i = p.index(static_cast<int>(edge[s].x), static_cast<int>(edge[s].y));
            if (!seen[i] && (lab[i] == a || lab[i] == b)) seen[i] = 1, todo.push_back(i);
          }
        while (!todo.empty()) {
          const int at = todo.back();
          todo.pop_back();
          band.push_back(at);
          const int x = at % p.w, y = at / p.w;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int qx = x + dx, qy = y + dy;
              if (qx < 0 || qy < 0 || qx >= p.w || qy >= p.h) continue;
              const int q = p.index(qx, qy);
              // Flooding instead of taking the whole rectangle keeps out another stretch of stroke
              // that runs close by without being joined here.
              if (!seen[q] && (lab[q] == a || lab[q] == b) && in_band(q)) seen[q] = 1, todo.push_back(q);
            }
        }
        // Which side of the line is a's: where most of a's band pixels already are.
        double a_side = 0;
        auto side = [&](int i) { return -(i % p.w + 0.5 - cx) * uy + (i / p.w + 0.5 - cy) * ux; };
        // Each pixel votes for the side its piece lies on: a with 60 pixels on the positive side
        // and 10 on the other, b with 5 and 55, make 60 - 10 - 5 + 55 = 100, so a gets the
        // positive side.
        for (int i : band) a_side += (lab[i] == a ? 1 : -1) * (side(i) > 0 ? 1 : -1);
        for (int i : band) lab[i] = static_cast<std::uint8_t>((side(i) > 0) == (a_side > 0) ? a : b);
      }
    }
  merge_fragments(p, lab, k);
}

struct Candidate {
  std::vector<std::uint8_t> label;
  // Also what judge returns for a split without pixels, so such a split never replaces the
  // default.
  double score = -1e9;
};

// How good a split is: even pieces, short cuts, one blob each.
double judge(const Patch& p, const std::vector<std::uint8_t>& lab, int k, double min_share) {
  std::vector<int> area(k + 1, 0);
  int cut = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const int a = lab[p.index(x, y)];
      if (!a) continue;
      ++area[a];
      if (x + 1 < p.w && lab[p.index(x + 1, y)] && lab[p.index(x + 1, y)] != a) ++cut;
      if (y + 1 < p.h && lab[p.index(x, y + 1)] && lab[p.index(x, y + 1)] != a) ++cut;
    }
  const int lo = *std::min_element(area.begin() + 1, area.end());
  const int hi = *std::max_element(area.begin() + 1, area.end());
  if (hi == 0) return -1e9;
  // Areas of 4000, 3000 and 3000 with a 30-pixel cut score 0.75 - 0.9 * 30 / 100 = 0.48.
  double score = static_cast<double>(lo) / hi - kCutWeight * cut / std::sqrt(static_cast<double>(p.area));
  if (static_cast<double>(lo) / p.area < min_share) score -= 10;  // a sliver: only as a last resort
  return score;
}

// Proposes splits of the patch along one ordering of its pixels (a distance
// or a direction): thresholds where the pieces are even and the cuts short.
void try_ordering(const Patch& p, const std::vector<float>& f, int k, std::vector<Candidate>& proposals) {
  // f holds a value per pixel, in units of about one pixel. A k of 2 gets one threshold and
  // anything else two, so k has to be 2 or 3.
  float lo = std::numeric_limits<float>::infinity(), hi = -lo;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (p.on[i] && std::isfinite(f[i])) {
      lo = std::min(lo, f[i]);
      hi = std::max(hi, f[i]);
    }
  // No reachable pixel, or one value for all: there is no threshold to place.
  if (!(hi > lo)) return;
  const int bins = static_cast<int>(hi - lo) + 1;
  std::vector<int> hist(bins, 0);
  for (std::size_t i = 0; i < f.size(); ++i)
    if (p.on[i] && std::isfinite(f[i])) ++hist[static_cast<int>(f[i] - lo)];
  std::vector<int> cum(bins + 1, 0);
  for (int b = 0; b < bins; ++b) cum[b + 1] = cum[b] + hist[b];
  const double total = cum[bins];
  const double root = std::sqrt(total);
  // A bin is one pixel deep, so its count is about the stroke's width there; a cut before bin t
  // takes the mean of both sides, 20 and 24 giving 22.
  auto len = [&](int t) { return 0.5 * (hist[t - 1] + hist[t]); };

  struct Cuts {
    double score;
    int t1, t2;
  };
  std::vector<Cuts> found;
  if (k == 2) {
    for (int t = 1; t < bins; ++t) {
      const double s = cum[t] / total;
      if (s < kMinSplitShare || s > 1 - kMinSplitShare) continue;
      // A share of 0.4 gives a balance of 0.4 / 0.6, about 0.67. With t2 = bins no pixel reaches
      // label 3.
      found.push_back({std::min(s, 1 - s) / std::max(s, 1 - s) - kCutWeight * len(t) / root, t, bins});
    }
  } else {
    for (int t1 = 1; t1 < bins; ++t1) {
      const double s1 = cum[t1] / total;
      if (s1 < kMinSplitShare) continue;
      // The share grows with t1: too small a first piece means going on, too little left for the
      // other two means no later t1 can work.
      if (s1 > 1 - 2 * kMinSplitShare) break;
      for (int t2 = t1 + 1; t2 < bins; ++t2) {
        const double s2 = (cum[t2] - cum[t1]) / total, s3 = 1 - cum[t2] / total;
        if (s2 < kMinSplitShare) continue;
        if (s3 < kMinSplitShare) break;
        const double balance = std::min({s1, s2, s3}) / std::max({s1, s2, s3});
        found.push_back({balance - kCutWeight * (len(t1) + len(t2)) / root, t1, t2});
      }
    }
  }
  const auto better = [](const Cuts& a, const Cuts& b) { return a.score > b.score; };
  const std::size_t ranked = std::min<std::size_t>(found.size(), 400);
  // Pairs of thresholds grow with the square of the bins, so only the best 400 are put in order.
  std::partial_sort(found.begin(), found.begin() + static_cast<long>(ranked), found.end(), better);
  found.resize(ranked);
  // The few best distinct thresholds; merging stray bits can change the ranking.
  std::vector<Cuts> picked;
  for (const Cuts& c : found) {
    bool near = false;
    // The list runs best first, so of two cuts less than 8 bins apart in both thresholds the
    // better one stays.
    for (const Cuts& q : picked) near |= std::abs(q.t1 - c.t1) < 8 && std::abs(q.t2 - c.t2) < 8;
    if (near) continue;
    picked.push_back(c);
    if (picked.size() == 4) break;
  }
  for (const Cuts& c : picked) {
    std::vector<std::uint8_t> lab(p.on.size(), 0);
    for (std::size_t i = 0; i < lab.size(); ++i) {
      if (!p.on[i]) continue;
      if (!std::isfinite(f[i])) {
        lab[i] = 1;
        continue;
      }
      const int b = static_cast<int>(f[i] - lo);
      // With t1 = 10 and t2 = 25, bins 0 to 9 become 1, 10 to 24 become 2 and the rest 3.
      lab[i] = b < c.t1 ? 1 : b < c.t2 ? 2 : 3;
    }
    proposals.push_back({std::move(lab), c.score});
  }
}

}  // namespace

// Splits one region (core pixels of one index in `regions`) into k labels.
std::vector<std::uint8_t> split_region(const Patch& p, int k, double min_share) {
  std::vector<Candidate> proposals;
  std::vector<float> f(p.on.size());
  const float r2 = std::sqrt(0.5f);
  // The diagonals are scaled by the root of a half so that a bin is one pixel deep in each
  // direction, as the cut lengths in try_ordering assume.
  const std::array<std::function<float(int, int)>, 4> directions = {
      [](int x, int) { return static_cast<float>(x); },
      [](int, int y) { return static_cast<float>(y); },
      [r2](int x, int y) { return static_cast<float>(x + y) * r2; },
      [r2](int x, int y) { return static_cast<float>(x - y) * r2; },
  };
  for (const auto& dir : directions) {
    for (int i = 0; i < static_cast<int>(f.size()); ++i) f[i] = dir(i % p.w, i / p.w);
    try_ordering(p, f, k, proposals);
  }
  int start = 0;
  while (start < static_cast<int>(p.on.size()) && !p.on[start]) ++start;
  if (start < static_cast<int>(p.on.size())) {
    // The pixel farthest from the start is usually a tip of the stroke, and the one farthest from
    // that tip lies near the other end. Distances from both are tried, as their fronts cross a
    // bend at different places.
    const int a = farthest(p, geodesic(p, start));
    std::vector<float> from_a = geodesic(p, a);
    try_ordering(p, from_a, k, proposals);
    const int b = farthest(p, from_a);
    try_ordering(p, geodesic(p, b), k, proposals);
  }
  // Tidying a split (joining strays, straightening cuts) costs more than
  // proposing one: only the most promising few are tidied and judged.
  std::sort(proposals.begin(), proposals.end(),
            [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
  Candidate best;
  for (std::size_t i = 0; i < proposals.size() && i < 6; ++i) {
    std::vector<std::uint8_t>& lab = proposals[i].label;
    // Strays go first, so that straighten_cuts fits its lines to the main borders and not to loose
    // bits.
    merge_fragments(p, lab, k);
    straighten_cuts(p, lab, k);
    const double score = judge(p, lab, k, min_share);
    if (score > best.score) best = {std::move(lab), score};
  }
  if (best.label.empty()) best.label.assign(p.on.size(), 1);  // too small to cut at all
  return best.label;
}

Patch patch_of(const Regions& r, const std::vector<int>& members, int width) {
  // Starts inside out and shrinks to fit, so members must name at least one region, and r.boxes
  // has to be filled.
  Box box{1 << 30, 1 << 30, 0, 0};
  for (int m : members) {
    const Box& b = r.boxes[m];
    box.x0 = std::min(box.x0, b.x0);
    box.y0 = std::min(box.y0, b.y0);
    box.x1 = std::max(box.x1, b.x1);
    box.y1 = std::max(box.y1, b.y1);
  }
  Patch p;
  p.x0 = box.x0;
  p.y0 = box.y0;
  p.w = box.width();
  p.h = box.height();
  p.on.assign(static_cast<std::size_t>(p.w) * p.h, 0);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const int l = r.label[static_cast<std::size_t>(y + p.y0) * width + x + p.x0];
      // The box can also cover pixels of other regions, which have to stay off.
      if (l >= 0 && std::find(members.begin(), members.end(), l) != members.end()) {
        p.on[p.index(x, y)] = 1;
        ++p.area;
      }
    }
  return p;
}

}  // namespace cooker
