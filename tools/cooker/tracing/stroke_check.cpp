/*
 * Measures how well hand-written strokes match a glyph, then turns the measurements into one
 * message. Two distance maps do the work: distance to the ink shows how far a stroke strays, and
 * distance to the drawn path shows which ink no stroke comes near. Both limits scale with the
 * glyph's own pen width, so that is measured first.
 */
#include "tools/cooker/tracing/stroke_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/cooker/visual/mask_ops.h"

namespace cooker {

namespace {

constexpr int kInk = 128;

double pen_width_of(const std::vector<std::uint8_t>& on, int w, int h) {
  // A band of width p and length L has area pL and about 2L edge pixels.
  long area = 0, edge = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!on[y * w + x]) continue;
      ++area;
      // The bounds tests come first so that no neighbour outside the mask is read; ink on the
      // mask's border counts as edge. A 20 by 200 band has 4000 pixels, 436 of them edge, which
      // gives 18.3: slightly under 20 because the ends count too.
      const bool inner = x > 0 && y > 0 && x + 1 < w && y + 1 < h && on[y * w + x - 1] && on[y * w + x + 1] &&
                         on[(y - 1) * w + x] && on[(y + 1) * w + x];
      if (!inner) ++edge;
    }
  return edge ? 2.0 * static_cast<double>(area) / static_cast<double>(edge) : 0;
}

}  // namespace

std::vector<StrokePoint> sample_polyline(const std::vector<StrokePoint>& points, double step) {
  std::vector<StrokePoint> out;
  if (points.empty()) return out;
  out.push_back(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) {
    const StrokePoint a = points[i - 1], b = points[i];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // At least one step, so a segment of no length still adds its end point. A length of 2.5 with
    // step 1 gives three steps of 0.83: spacing may be under `step` but not over it. `step` must
    // be above zero.
    const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int k = 1; k <= n; ++k) out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
  }
  return out;
}

StrokeFit measure_stroke_fit(const Mask& fill, const std::vector<Stroke>& strokes) {
  StrokeFit fit;
  const int w = fill.width, h = fill.height;
  const std::vector<std::uint8_t> ink = binary(fill, kInk);
  fit.pen_width = pen_width_of(ink, w, h);
  const std::vector<float> to_ink = distance_to(ink, w, h);

  std::vector<std::uint8_t> path(ink.size(), 0);
  for (std::size_t s = 0; s < strokes.size(); ++s)
    for (const StrokePoint& p : sample_polyline(strokes[s].points, 1.0)) {
      const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
      // A point off the canvas has no distance to look up, so it gets a huge one that exceeds half
      // of any real pen width, and it is left out of the path.
      if (x < 0 || y < 0 || x >= w || y >= h) {
        fit.worst_outside = std::max(fit.worst_outside, 1e9);
        fit.worst_stroke = static_cast<int>(s) + 1;
        continue;
      }
      const double d = to_ink[y * w + x];
      if (d > fit.worst_outside) {
        fit.worst_outside = d;
        fit.worst_stroke = static_cast<int>(s) + 1;
      }
      path[y * w + x] = 1;
    }
  const std::vector<float> to_path = distance_to(path, w, h);
  const double reach = kCoverReach * fit.pen_width;
  const Regions regions = find_regions(ink, w, h);
  std::vector<long> region_covered(regions.count(), 0);
  long covered = 0, total = 0;
  // Starts inside out, so the first uncovered pixel sets all four sides; x1 and y1 lie one past
  // the last pixel.
  Box gap{w, h, 0, 0};
  for (std::size_t i = 0; i < ink.size(); ++i) {
    if (!ink[i]) continue;
    ++total;
    if (to_path[i] <= reach) {
      ++covered;
      ++region_covered[regions.label[i]];
    } else {
      const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      gap = {std::min(gap.x0, x), std::min(gap.y0, y), std::max(gap.x1, x + 1), std::max(gap.y1, y + 1)};
    }
  }
  if (!gap.empty()) fit.uncovered = gap;
  fit.covered = total ? static_cast<double>(covered) / static_cast<double>(total) : 0;
  // Each separate part is judged by itself because the total can hide a dot: a missed dot of 500
  // pixels in 20000 still leaves 97.5 % covered, above kCoveredShare.
  for (int r = 0; r < regions.count(); ++r)
    if (regions.area[r] > 0)
      fit.least_region = std::min(fit.least_region, static_cast<double>(region_covered[r]) / regions.area[r]);
  return fit;
}

std::string stroke_fit_problem(const StrokeFit& fit) {
  char text[200];
  // The first failing test is the one reported. Straying comes first, and a distance of exactly
  // half the pen width still passes.
  if (fit.worst_outside > fit.pen_width / 2) {
    std::snprintf(text, sizeof text, "stroke %d runs %.0f px outside the letter (at most %.0f, half its stroke width)",
                  fit.worst_stroke, fit.worst_outside, fit.pen_width / 2);
    return text;
  }
  if (fit.covered < kCoveredShare) {
    std::snprintf(
        text, sizeof text,
        "the strokes pass over only %.1f %% of the letter (at least %.0f %%); none reaches ink in %d,%d-%d,%d",
        100 * fit.covered, 100 * kCoveredShare, fit.uncovered.x0, fit.uncovered.y0, fit.uncovered.x1, fit.uncovered.y1);
    return text;
  }
  if (fit.least_region < kRegionShare) {
    std::snprintf(text, sizeof text, "a separate part of the letter (a dot?) is %.0f %% covered (at least %.0f %%)",
                  100 * fit.least_region, 100 * kRegionShare);
    return text;
  }
  return {};
}

}  // namespace cooker
