/*
 * Groups touching pixels into regions, measures exact distances, and thresholds, softens and moves
 * masks, all on flat row-major arrays. Distance and blur both split into a one-dimensional step
 * run along columns and rows, so the work per pixel does not grow with the distance or radius.
 * Nothing is kept between calls, and width × height must equal the array's size.
 */
#include "tools/cooker/visual/mask_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cooker {

// Flood fills from each unlabelled pixel in scan order, so regions are numbered by their topmost,
// then leftmost pixel. The explicit stack keeps a large region from exhausting the call stack.
Regions find_regions(const std::vector<std::uint8_t>& on, int width, int height) {
  Regions r;
  r.label.assign(on.size(), -1);
  std::vector<int> stack;
  for (int start = 0; start < static_cast<int>(on.size()); ++start) {
    if (!on[start] || r.label[start] >= 0) continue;
    const int id = r.count();
    r.area.push_back(0);
    // Starts inside out so the first pixel sets all four sides. x1 and y1 lie one past the last
    // pixel: pixels 3 to 5 give 3 and 6.
    Box box{width, height, 0, 0};
    stack.push_back(start);
    r.label[start] = id;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % width, y = p / width;
      ++r.area[id];
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x + 1);
      box.y1 = std::max(box.y1, y + 1);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const int q = ny * width + nx;
          if (on[q] && r.label[q] < 0) {
            // Labelled when pushed, not when popped, so no pixel is stacked or counted twice.
            r.label[q] = id;
            stack.push_back(q);
          }
        }
    }
    r.boxes.push_back(box);
  }
  return r;
}

namespace {

// One row of the exact squared distance transform (lower envelope of parabolas).
void distance_1d(const float* f, int n, float* d, std::vector<int>& v, std::vector<float>& z) {
  // v holds the positions of the parabolas on the envelope, z[k] the point where the k-th takes
  // over. n must be at least 1, and d must not overlap f, which is still read while d is written.
  v.assign(n, 0);
  z.assign(n + 1, 0);
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::infinity();
  z[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < n; ++q) {
    float s;
    while (true) {
      const int p = v[k];
      // Where the parabolas at p and q cross: zeros at 0 and 3 give 9 / 6 = 1.5, so pixels 0 and 1
      // go to the first, 2 and 3 to the second.
      s = ((f[q] + static_cast<float>(q) * static_cast<float>(q)) -
           (f[p] + static_cast<float>(p) * static_cast<float>(p))) /
          (2.0f * static_cast<float>(q - p));
      // The new parabola takes over before the last one even begins, so the last one is nowhere
      // lowest and is dropped.
      if (s <= z[k] && k > 0) {
        --k;
        continue;
      }
      break;
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<float>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    const float dq = static_cast<float>(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

}  // namespace

std::vector<float> distance_to(const std::vector<std::uint8_t>& on, int width, int height) {
  // Must be finite: infinities would subtract to NaN in distance_1d. With no pixel on, every
  // distance comes out near 1e6.
  constexpr float kFar = 1e12f;
  std::vector<float> g(on.size());
  for (std::size_t i = 0; i < on.size(); ++i) g[i] = on[i] ? 0 : kFar;
  std::vector<int> v;
  std::vector<float> z;
  std::vector<float> col(height), out(std::max(width, height));
  // Squared distances add up by axis: for a pixel 3 across and 4 down, the columns give 16, the
  // rows 9 + 16 = 25, and the root 5.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) col[y] = g[static_cast<std::size_t>(y) * width + x];
    distance_1d(col.data(), height, out.data(), v, z);
    for (int y = 0; y < height; ++y) g[static_cast<std::size_t>(y) * width + x] = out[y];
  }
  std::vector<float> row(width);
  for (int y = 0; y < height; ++y) {
    float* r = &g[static_cast<std::size_t>(y) * width];
    std::copy(r, r + width, row.begin());
    distance_1d(row.data(), width, r, v, z);
  }
  for (float& d : g) d = std::sqrt(d);
  return g;
}

std::vector<std::uint8_t> binary(const Mask& mask, int threshold) {
  std::vector<std::uint8_t> out(mask.v.size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = mask.v[i] >= threshold ? 1 : 0;
  return out;
}

namespace {

// Slides a running sum along each line, writing to a second array because the value dropped must
// be the unblurred one. The divisor stays the full window at the borders, so everything beyond the
// canvas counts as 0. Radius 1 turns 0, 30, 0 into 10, 10, 10.
void box_pass(std::vector<float>& v, int width, int height, int radius, bool horizontal) {
  std::vector<float> out(v.size());
  const int n = horizontal ? width : height, lines = horizontal ? height : width;
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> float& {
      return horizontal ? v[static_cast<std::size_t>(l) * width + i] : v[static_cast<std::size_t>(i) * width + l];
    };
    auto put = [&](int i) -> float& {
      return horizontal ? out[static_cast<std::size_t>(l) * width + i] : out[static_cast<std::size_t>(i) * width + l];
    };
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
      if (i >= 0 && i < n) sum += at(i);
    for (int i = 0; i < n; ++i) {
      put(i) = sum / static_cast<float>(2 * radius + 1);
      const int add = i + radius + 1, drop = i - radius;
      if (add < n) sum += at(add);
      if (drop >= 0) sum -= at(drop);
    }
  }
  v.swap(out);
}

}  // namespace

Mask blur(const Mask& mask, int radius) {
  std::vector<float> v(mask.v.begin(), mask.v.end());
  // A radius of 4 gives windows of 5 and a reach of 6 pixels over three passes; radii 0 to 3 all
  // use windows of 3.
  const int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    box_pass(v, mask.width, mask.height, r, true);
    box_pass(v, mask.width, mask.height, r, false);
  }
  Mask out(mask.width, mask.height);
  for (std::size_t i = 0; i < v.size(); ++i)
    out.v[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v[i], 0.0f, 255.0f)));
  return out;
}

Mask shift(const Mask& mask, int dx, int dy) { return place(mask, mask.width, mask.height, dx, dy); }

}  // namespace cooker
