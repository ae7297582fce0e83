#pragma once
// Do a form's strokes fit its glyph? Every stroke must run inside the letter
// (no further out than half the letter's own stroke width) and together they
// must pass over all of it, dots and marks included.
#include <string>
#include <vector>

#include "tools/cooker/tracing/strokes_table.h"
#include "tools/cooker/visual/image.h"

namespace cooker {

struct StrokeFit {
  double pen_width = 0;      // the glyph's mean stroke width, pixels
  double worst_outside = 0;  // furthest any stroke point lies from the ink, pixels
  int worst_stroke = 0;      // 1-based, the stroke with that point
  double covered = 0;        // share of the ink within reach of a stroke
  double least_region = 1;   // the same for the worst-covered separate part (a dot)
  Box uncovered;             // round the ink no stroke reaches, to find it on the contact sheet
};

// Inside: within half the pen width of the ink. Covered: within reach
// (kCoverReach pen widths) of a stroke. The shares below are what a letter
// must reach.
inline constexpr double kCoverReach = 0.8;
inline constexpr double kCoveredShare = 0.97;
inline constexpr double kRegionShare = 0.6;

StrokeFit measure_stroke_fit(const Mask& fill, const std::vector<Stroke>& strokes);
// Empty when the fit is good, else what is wrong.
std::string stroke_fit_problem(const StrokeFit& fit);

// Points every `step` pixels along a polyline, ends included.
std::vector<StrokePoint> sample_polyline(const std::vector<StrokePoint>& points, double step);

}  // namespace cooker
