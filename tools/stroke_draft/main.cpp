// stroke_draft --letters <letters.tsv> [--only <ordinal>] > strokes.tsv
// A first draft of the strokes table for an author to correct: each letter
// form's ink thinned to its centre lines, walked from its right end, dots as
// short strokes right to left. The writing order of a letter is the author's
// call; this only saves measuring the points by hand.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/tracing/strokes_table.h"
#include "tools/cooker/tracing/trace_glyph.h"
#include "tools/cooker/visual/fonts.h"
#include "tools/cooker/visual/mask_ops.h"

namespace {

using cooker::StrokePoint;
using Path = std::vector<StrokePoint>;

// Reads outside the grid count as empty, so neighbour lookups need no bounds checks of their own.
struct Grid {
  int w, h;
  std::vector<std::uint8_t> on;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[y * w + x]; }
};

// Zhang-Suen thinning.
void thin(Grid& g) {
  // Runs until a full round of both passes removes nothing. The outermost rows and columns are not
  // visited, so ink there stays as it is.
  bool changed = true;
  std::vector<int> gone;
  while (changed) {
    changed = false;
    for (int pass = 0; pass < 2; ++pass) {
      gone.clear();
      for (int y = 1; y + 1 < g.h; ++y)
        for (int x = 1; x + 1 < g.w; ++x) {
          if (!g.at(x, y)) continue;
          // The eight neighbours clockwise from the one above: p[0] is up, p[2] right, p[4] down,
          // p[6] left.
          const int p[8] = {g.at(x, y - 1), g.at(x + 1, y - 1), g.at(x + 1, y), g.at(x + 1, y + 1),
                            g.at(x, y + 1), g.at(x - 1, y + 1), g.at(x - 1, y), g.at(x - 1, y - 1)};
          // b counts the ink neighbours, a the steps from empty to ink around the ring. Exactly
          // one such step means the neighbours form a single run, so removing the pixel does not
          // break the line.
          int b = 0, a = 0;
          for (int i = 0; i < 8; ++i) {
            b += p[i];
            a += !p[i] && p[(i + 1) % 8];
          }
          // Fewer than two neighbours is a line's end, which has to survive or the strokes would
          // shrink away; more than six is the inside of the ink.
          if (b < 2 || b > 6 || a != 1) continue;
          // Pass 0 peels pixels open to the right or below, and top-left corners; pass 1 does the
          // opposite sides. Taking turns keeps the line near the middle and stops a two-pixel line
          // from vanishing at once.
          if (pass == 0 && ((p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6]))) continue;
          if (pass == 1 && ((p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6]))) continue;
          gone.push_back(y * g.w + x);
        }
      // Cleared only after the scan, so each test in a pass sees the same picture; clearing at
      // once would let the erosion run on through the ink in scan order.
      for (int i : gone) g.on[i] = 0;
      changed = changed || !gone.empty();
    }
  }
}

// A run of skeleton between two nodes, with the node positions as its first and last points.
// `used` marks an edge a stroke has already taken, `cut` one dropped as a spur.
struct Edge {
  int a, b;  // nodes
  Path px;   // from a to b
  bool used = false, cut = false;
};

double length(const Path& p) {
  double l = 0;
  for (std::size_t i = 1; i < p.size(); ++i) l += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
  return l;
}

// Ramer-Douglas-Peucker.
void simplify(const Path& in, std::size_t i0, std::size_t i1, double eps, Path& out) {
  // Stays negative when there is no point between the ends, which sends the call to the branch
  // that keeps just the end point. A call never adds its first point, so the caller has to put
  // that in `out` beforehand.
  double worst = -1;
  std::size_t at = i0;
  const StrokePoint a = in[i0], b = in[i1];
  // The floor avoids dividing by zero when both ends coincide.
  const double len = std::max(1e-9, std::hypot(b.x - a.x, b.y - a.y));
  for (std::size_t i = i0 + 1; i < i1; ++i) {
    // Distance from the line through a and b: the cross product divided by the chord's length.
    const double d = std::abs((b.x - a.x) * (a.y - in[i].y) - (a.x - in[i].x) * (b.y - a.y)) / len;
    if (d > worst) worst = d, at = i;
  }
  if (worst > eps) {
    simplify(in, i0, at, eps, out);
    simplify(in, at, i1, eps, out);
  } else {
    out.push_back(b);
  }
}

Path simplified(const Path& in, double eps) {
  if (in.size() < 3) return in;
  Path out{in.front()};
  // A closed loop has no chord to measure from: split it at its farthest point.
  std::size_t far = 0;
  double far_d = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double d = std::hypot(in[i].x - in[0].x, in[i].y - in[0].y);
    if (d > far_d) far_d = d, far = i;
  }
  // Ends less than 2 pixels apart count as closed. With both ends on one spot the distances above
  // all come out as 0 and the loop would collapse, so each half gets a real chord to the farthest
  // point.
  if (std::hypot(in.back().x - in[0].x, in.back().y - in[0].y) < 2 && far > 0 && far + 1 < in.size()) {
    simplify(in, 0, far, eps, out);
    simplify(in, far, in.size() - 1, eps, out);
  } else {
    simplify(in, 0, in.size() - 1, eps, out);
  }
  return out;
}

// Works in stages: thin the ink, gather end and junction pixels into nodes, trace the runs between
// them as edges, cut short spurs, then walk the edges into strokes until none is left. The grid is
// taken by value because thinning destroys it. `pen` is the stroke width in pixels that the length
// limits scale with; `joined_right` affects only where strokes prefer to start.
std::vector<Path> walk_skeleton(Grid g, double pen, bool joined_right) {
  thin(g);
  const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  auto degree = [&](int x, int y) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += g.at(x + dx[k], y + dy[k]);
    return n;
  };
  std::vector<int> node(g.w * g.h, -1);
  std::vector<StrokePoint> node_pos;
  // Nodes: ends and junction clusters.
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      // Two neighbours is the middle of a line. One is an end, three or more a junction, none a
      // lone pixel.
      if (!g.at(x, y) || degree(x, y) == 2 || node[y * g.w + x] >= 0) continue;
      const int id = static_cast<int>(node_pos.size());
      std::vector<int> todo{y * g.w + x};
      node[y * g.w + x] = id;
      double sx = 0, sy = 0;
      int n = 0;
      // A junction usually covers several touching pixels; the flood fill gives them one id and
      // their mean position, so that one crossing does not become several nodes.
      while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int cx = i % g.w, cy = i / g.w;
        sx += cx, sy += cy, ++n;
        for (int k = 0; k < 8; ++k) {
          const int nx = cx + dx[k], ny = cy + dy[k];
          if (g.at(nx, ny) && degree(nx, ny) != 2 && node[ny * g.w + nx] < 0) {
            node[ny * g.w + nx] = id;
            todo.push_back(ny * g.w + nx);
          }
        }
      }
      node_pos.push_back({sx / n, sy / n});
    }
  // Marks pixels inside runs, not node pixels, since several edges may meet at a node.
  std::vector<std::uint8_t> seen(g.w * g.h, 0);
  std::vector<Edge> edges;
  std::set<std::pair<int, int>> direct;
  // Follows one run from node pixel (x, y), whose first pixel is (px, py), until it meets a node
  // or has nowhere left to go.
  auto trace_from = [&](int x, int y, int from_node, int px, int py) {
    Edge e;
    e.a = from_node;
    e.px.push_back(node_pos[from_node]);
    int cx = px, cy = py, lx = x, ly = y;
    while (true) {
      e.px.push_back({double(cx), double(cy)});
      const int here = node[cy * g.w + cx];
      if (here >= 0) {
        e.b = here;
        // The node's mean position replaces the pixel, so edges that meet there share exactly the
        // same point.
        e.px.back() = node_pos[here];
        break;
      }
      seen[cy * g.w + cx] = 1;
      int nx = -1, ny = -1;
      for (int k = 0; k < 8; ++k) {
        const int tx = cx + dx[k], ty = cy + dy[k];
        if (!g.at(tx, ty) || (tx == lx && ty == ly)) continue;
        if (seen[ty * g.w + tx] && node[ty * g.w + tx] < 0) continue;
        // The first two pixels of a run can still touch the node it left; without this the trace
        // would turn straight back. Later on, returning to that node is a real loop.
        if (node[ty * g.w + tx] == from_node && e.px.size() < 4) continue;
        nx = tx, ny = ty;
        // A node next door takes priority over another plain pixel, or the run could slip past its
        // junction.
        if (node[ty * g.w + tx] >= 0) break;
      }
      if (nx < 0) {  // a loop back onto itself
        e.b = from_node;
        e.px.push_back(node_pos[from_node]);
        break;
      }
      lx = cx, ly = cy, cx = nx, cy = ny;
    }
    edges.push_back(std::move(e));
  };
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      const int id = g.at(x, y) ? node[y * g.w + x] : -1;
      if (id < 0) continue;
      for (int k = 0; k < 8; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        if (!g.at(nx, ny)) continue;
        const int other = node[ny * g.w + nx];
        if (other == id) continue;
        if (other >= 0) {
          if (direct.insert({std::min(id, other), std::max(id, other)}).second)
            edges.push_back({id, other, {node_pos[id], node_pos[other]}});
          continue;
        }
        // A run is reachable from both its ends; `seen` keeps it from being traced a second time.
        if (!seen[ny * g.w + nx]) trace_from(x, y, id, nx, ny);
      }
    }
  // Pure loops (an o with no end or junction).
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (g.at(x, y) && !seen[y * g.w + x] && node[y * g.w + x] < 0) {
        // One pixel is made a node to give the loop a start, and its edge then begins and ends
        // there. Tracing towards one neighbour is enough, as it goes all the way round.
        node[y * g.w + x] = static_cast<int>(node_pos.size());
        node_pos.push_back({double(x), double(y)});
        for (int k = 0; k < 8; ++k)
          if (g.at(x + dx[k], y + dy[k])) {
            trace_from(x, y, node[y * g.w + x], x + dx[k], y + dy[k]);
            break;
          }
      }
  // Edges still standing at a node; a loop counts twice. Cut edges drop out at once, so each cut
  // changes how the next twig is judged.
  auto node_degree = [&](int n) {
    int d = 0;
    for (const Edge& e : edges)
      if (!e.cut) d += (e.a == n) + (e.b == n);
    return d;
  };
  // Spurs: short twigs a thick corner leaves.
  for (int round = 0; round < 3; ++round)
    for (Edge& e : edges) {
      if (e.cut || e.a == e.b) continue;
      // One end must be free and the other a junction of three or more, so a short stroke standing
      // alone is kept. With a pen of 70, twigs under 112 pixels go. Once a junction of three has
      // lost one, its other two are no longer candidates.
      if ((node_degree(e.a) == 1 && node_degree(e.b) >= 3) || (node_degree(e.b) == 1 && node_degree(e.a) >= 3))
        if (length(e.px) < 1.6 * pen) e.cut = true;
    }
  // Prefers nodes to the right and, as y grows downward, higher up. For (500, 300) against (460,
  // 200) the scores are 320 and 340, so the higher one wins; with `joined_right` they are 470 and
  // 440, and the right one does.
  auto score = [&](int n) { return node_pos[n].x - (joined_right ? 0.1 : 0.6) * node_pos[n].y; };
  std::vector<Path> strokes;
  while (true) {
    int start = -1;
    bool start_is_end = false;
    for (const Edge& e : edges) {
      if (e.cut || e.used) continue;
      for (int n : {e.a, e.b}) {
        int free = 0;
        for (const Edge& f : edges)
          if (!f.cut && !f.used) free += (f.a == n) + (f.b == n);
        // An odd count of free edges means a path has to start or stop here. Such nodes come
        // before even ones whatever their score, which leaves fewer broken strokes; the score
        // decides among equals.
        const bool end = free % 2 == 1;
        if (start < 0 || (end && !start_is_end) || (end == start_is_end && score(n) > score(start)))
          start = n, start_is_end = end;
      }
    }
    if (start < 0) break;
    Path path{node_pos[start]};
    int at = start;
    double hx = -1, hy = 0.3;  // a hand moves left and a little down
    while (true) {
      int best = -1;
      double best_turn = -1e9;
      for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        if (e.cut || e.used || (e.a != at && e.b != at)) continue;
        const Path& p = e.px;
        const bool fwd = e.a == at;
        const StrokePoint s = fwd ? p.front() : p.back();
        // Direction is taken over up to 12 points, since the first few steps beside a junction say
        // little about where the edge is heading.
        const StrokePoint t = fwd ? p[std::min<std::size_t>(p.size() - 1, 12)]
                                  : p[p.size() - 1 - std::min<std::size_t>(p.size() - 1, 12)];
        const double l = std::max(1e-9, std::hypot(t.x - s.x, t.y - s.y));
        // The cosine of the turn against the current heading: 1 goes straight on, -1 doubles back.
        // The straightest edge is followed.
        const double turn = ((t.x - s.x) * hx + (t.y - s.y) * hy) / l;
        if (turn > best_turn) best_turn = turn, best = static_cast<int>(i);
      }
      if (best < 0) break;
      // A short branch that ends (a tooth) is gone up and come back down, when the stroke goes on past it.
      for (std::size_t i = 0; i < edges.size(); ++i) {
        Edge& d = edges[i];
        if (static_cast<int>(i) == best || d.cut || d.used || (d.a != at && d.b != at) || d.a == d.b) continue;
        const int other = d.a == at ? d.b : d.a;
        // The far end has to be a dead end, and the branch at most three pens long, 210 pixels for
        // a pen of 70. Longer branches are left to become strokes of their own.
        if (node_degree(other) != 1 || length(d.px) > 3 * pen) continue;
        d.used = true;
        Path p = d.px;
        if (d.a != at) std::reverse(p.begin(), p.end());
        // The first point is skipped, as the path already stands on it; the next insert likewise
        // skips the tip on the way back and ends on the node again.
        path.insert(path.end(), p.begin() + 1, p.end());
        path.insert(path.end(), p.rbegin() + 1, p.rend());
      }
      Edge& e = edges[best];
      e.used = true;
      Path p = e.px;
      if (e.a != at) std::reverse(p.begin(), p.end());
      path.insert(path.end(), p.begin() + 1, p.end());
      at = e.a == at ? e.b : e.a;
      // The new heading comes from the last 12 points or fewer, so the next choice follows the way
      // the stroke is moving now.
      const StrokePoint t = path.back(), s = path[path.size() - std::min<std::size_t>(path.size(), 12)];
      const double l = std::max(1e-9, std::hypot(t.x - s.x, t.y - s.y));
      hx = (t.x - s.x) / l, hy = (t.y - s.y) / l;
    }
    // Paths no longer than half a pen are dropped; the rest keep only the points needed to stay
    // within 3 pixels of the walked line.
    if (length(path) > pen * 0.5) strokes.push_back(simplified(path, 3.0));
  }
  return strokes;
}

// Points rounded to whole pixels, as in "120,45 98,60".
std::string text(const Path& p) {
  std::string s;
  char buf[32];
  for (const StrokePoint& q : p) {
    std::snprintf(buf, sizeof buf, "%s%ld,%ld", s.empty() ? "" : " ", std::lround(q.x), std::lround(q.y));
    s += buf;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string table;
  int only = 0;
  // Options are read as name and value pairs; a last argument without a partner is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--letters"))
      table = argv[i + 1];
    else if (!std::strcmp(argv[i], "--only"))
      only = std::atoi(argv[i + 1]);
  }
  if (table.empty()) {
    std::fprintf(stderr, "usage: stroke_draft --letters content/letters.tsv [--only N] > strokes.tsv\n");
    return 2;
  }
  TTF_Init();
  cooker::LettersTable letters;
  cooker::CookError error;
  if (!cooker::read_letters_table(table, letters, error)) {
    std::fprintf(stderr, "%s:%d: %s\n", error.file.c_str(), error.row, error.message.c_str());
    return 1;
  }
  if (const char* probe = std::getenv("STROKE_DRAFT_PROBE")) {  // "23 final 700": the ink's rows in columns from x on
    int n = 0, x0 = 0;
    char form_name[16] = {};
    std::sscanf(probe, "%d %15s %d", &n, form_name, &x0);
    for (const cooker::LetterRow& row : letters.rows)
      if (row.ordinal == n) {
        const auto form = cooker::form_from_name(form_name);
        const cooker::LetterGlyph g = cooker::render_trace_form(cooker::kLetterFont, row.letter, *form);
        for (int x = x0; x < g.fill.width; x += 10) {
          // First and last inked rows of the column, gaps between them included; both stay -1 in
          // an empty column.
          int top = -1, bottom = -1;
          for (int y = 0; y < g.fill.height; ++y)
            if (g.fill.at(x, y) >= 128) {
              if (top < 0) top = y;
              bottom = y;
            }
          std::printf("x %d: %d-%d\n", x, top, bottom);
        }
      }
    return 0;
  }
  std::printf("ordinal\tform\tstroke\tkind\tpoints\n");
  for (const cooker::LetterRow& row : letters.rows) {
    if (only && row.ordinal != only) continue;
    for (cooker::LetterForm form : cooker::forms_of(row.letter)) {
      const cooker::LetterGlyph glyph = cooker::render_trace_form(cooker::kLetterFont, row.letter, form);
      const std::vector<std::uint8_t> ink = cooker::binary(glyph.fill, 128);
      const cooker::Regions regions = cooker::find_regions(ink, glyph.fill.width, glyph.fill.height);
      int biggest = 0;
      for (int r = 0; r < regions.count(); ++r) biggest = std::max(biggest, regions.area[r]);
      // Regions with at least half the largest area are bodies: if the largest has 9000 pixels,
      // 4500 is enough. The others are dots or marks.
      std::vector<int> bodies, small;
      for (int r = 0; r < regions.count(); ++r) (regions.area[r] >= biggest / 2 ? bodies : small).push_back(r);
      // Orders regions by their right edge, rightmost first, and the higher one first when the
      // edges are equal.
      auto by_right = [&](int a, int b) {
        return regions.boxes[a].x1 != regions.boxes[b].x1 ? regions.boxes[a].x1 > regions.boxes[b].x1
                                                          : regions.boxes[a].y0 < regions.boxes[b].y0;
      };
      std::sort(bodies.begin(), bodies.end(), by_right);
      std::sort(small.begin(), small.end(), by_right);
      long area = 0;
      for (int r : bodies) area += regions.area[r];
      // Runs on through bodies and then small regions, so stroke numbers within a form follow the
      // printed order.
      int number = 0;
      auto emit = [&](const char* kind, const Path& p) {
        std::printf("%d\t%s\t%d\t%s\t%s\n", row.ordinal, cooker::form_name(form), ++number, kind, text(p).c_str());
      };
      const double pen = 70;
      for (int r : bodies) {
        // The grid spans the whole glyph rather than the region's box, so the points come out in
        // glyph coordinates.
        Grid g{glyph.fill.width, glyph.fill.height, std::vector<std::uint8_t>(ink.size())};
        for (std::size_t i = 0; i < ink.size(); ++i) g.on[i] = regions.label[i] == r;
        for (const Path& p :
             walk_skeleton(g, pen, form == cooker::LetterForm::medial || form == cooker::LetterForm::final))
          emit("body", p);
      }
      // For this letter the small regions are walked as lines instead of being reduced to dots.
      // Half the pen halves the limits too: spurs under 56 pixels are cut.
      const bool marks = row.letter == "ك";
      for (int r : small) {
        const cooker::Box b = regions.boxes[r];
        if (marks) {
          Grid g{glyph.fill.width, glyph.fill.height, std::vector<std::uint8_t>(ink.size())};
          for (std::size_t i = 0; i < ink.size(); ++i) g.on[i] = regions.label[i] == r;
          for (const Path& p : walk_skeleton(g, pen / 2, false)) emit("mark", p);
          continue;
        }
        const double cy = (b.y0 + b.y1) / 2.0, cx = (b.x0 + b.x1) / 2.0;
        // A region over 1.6 times as wide as it is high gets a stroke that stops half its height
        // short of each side: 100x40 gives a half length of 30. Otherwise the stroke covers the
        // middle half of the width, so 40x40 gives 10.
        const double half = b.width() > 1.6 * b.height() ? (b.width() - b.height()) / 2.0 : b.width() / 4.0;
        emit("dot", {{cx + half, cy}, {cx - half, cy}});
      }
    }
  }
  TTF_Quit();
  return 0;
}
