#include "tools/cooker/visual/colour_reduce.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace cooker {

namespace {

// One distinct colour of the image, premultiplied, with how often it occurs.
struct Colour {
  std::array<float, 4> v{};  // r, g, b premultiplied by a; a
  double count = 0;
  std::uint32_t packed = 0;
};

std::uint32_t pack(Rgba p) {
  return static_cast<std::uint32_t>(p.r) << 24 | static_cast<std::uint32_t>(p.g) << 16 |
         static_cast<std::uint32_t>(p.b) << 8 | p.a;
}

std::array<float, 4> premultiplied(Rgba p) {
  const float a = p.a / 255.0f;
  return {p.r * a, p.g * a, p.b * a, static_cast<float>(p.a)};
}

Rgba straight(const std::array<float, 4>& v) {
  const float a = std::clamp(std::round(v[3]), 0.0f, 255.0f);
  if (a == 0) return {};
  auto channel = [&](float c) {
    return static_cast<std::uint8_t>(std::clamp(std::round(c * 255.0f / a), 0.0f, 255.0f));
  };
  return {channel(v[0]), channel(v[1]), channel(v[2]), static_cast<std::uint8_t>(a)};
}

float distance(const std::array<float, 4>& a, const std::array<float, 4>& b) {
  float d = 0;
  for (int i = 0; i < 4; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
  return d;
}

// A run of `colours` that one palette entry stands for.
struct Bucket {
  std::size_t begin = 0, end = 0;
  bool opaque = false;
  std::array<float, 4> mean{};
  double error = 0;  // weighted squared distance to the mean
  int axis = 0;      // the channel it spreads along most
};

void measure(Bucket& b, const std::vector<Colour>& colours) {
  double weight = 0;
  std::array<double, 4> sum{}, square{};
  for (std::size_t i = b.begin; i < b.end; ++i) {
    const Colour& c = colours[i];
    weight += c.count;
    for (int k = 0; k < 4; ++k) {
      sum[k] += c.v[k] * c.count;
      square[k] += static_cast<double>(c.v[k]) * c.v[k] * c.count;
    }
  }
  b.error = 0;
  double widest = -1;
  for (int k = 0; k < 4; ++k) {
    const double mean = sum[k] / weight;
    b.mean[k] = static_cast<float>(mean);
    const double spread = std::max(0.0, square[k] - mean * sum[k]);
    b.error += spread;
    if (spread > widest) widest = spread, b.axis = k;
  }
  if (b.opaque) b.mean[3] = 255;  // opaque stays opaque
}

// Splits at the weighted median along the bucket's widest channel; false
// when it holds a single colour.
bool split(Bucket& b, std::vector<Colour>& colours, Bucket& rest) {
  if (b.end - b.begin < 2) return false;
  const int axis = b.axis;
  std::sort(colours.begin() + static_cast<std::ptrdiff_t>(b.begin),
            colours.begin() + static_cast<std::ptrdiff_t>(b.end),
            [axis](const Colour& x, const Colour& y) { return x.v[axis] < y.v[axis]; });
  double total = 0;
  for (std::size_t i = b.begin; i < b.end; ++i) total += colours[i].count;
  double seen = 0;
  std::size_t cut = b.begin + 1;
  for (std::size_t i = b.begin; i + 1 < b.end; ++i) {
    seen += colours[i].count;
    cut = i + 1;
    if (seen >= total / 2) break;
  }
  rest = b;
  rest.begin = cut;
  b.end = cut;
  measure(b, colours);
  measure(rest, colours);
  return true;
}

}  // namespace

std::optional<Image> reduce_colours(const Image& image, ColourLimits limits) {
  if (image.px.empty()) return std::nullopt;
  std::unordered_map<std::uint32_t, double> counts;
  for (const Rgba& p : image.px) counts[p.a == 0 ? 0u : pack(p)] += 1;

  std::vector<Colour> colours;
  colours.reserve(counts.size());
  bool any_clear = false;
  for (const auto& [packed, count] : counts) {
    if ((packed & 0xff) == 0) {
      any_clear = true;
      continue;
    }
    const Rgba p{static_cast<std::uint8_t>(packed >> 24), static_cast<std::uint8_t>(packed >> 16),
                 static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed)};
    colours.push_back({premultiplied(p), count, packed});
  }
  // Opaque colours first, each part in a fixed order: the result must not
  // depend on the hash map's.
  std::sort(colours.begin(), colours.end(), [](const Colour& x, const Colour& y) {
    const bool xo = (x.packed & 0xff) == 0xff, yo = (y.packed & 0xff) == 0xff;
    return xo != yo ? xo : x.packed < y.packed;
  });
  const auto first_translucent = static_cast<std::size_t>(
      std::find_if(colours.begin(), colours.end(), [](const Colour& c) { return (c.packed & 0xff) != 0xff; }) -
      colours.begin());

  if (colours.empty()) return std::nullopt;  // all clear: nothing to reduce
  std::vector<Bucket> buckets;
  if (first_translucent > 0) buckets.push_back({0, first_translucent, true});
  if (first_translucent < colours.size()) buckets.push_back({first_translucent, colours.size(), false});
  for (Bucket& b : buckets) measure(b, colours);
  const std::size_t room = any_clear ? 255 : 256;
  while (buckets.size() < room) {
    auto worst = std::max_element(buckets.begin(), buckets.end(),
                                  [](const Bucket& x, const Bucket& y) { return x.error < y.error; });
    if (worst->error <= 0) break;
    Bucket rest;
    if (!split(*worst, colours, rest)) {
      worst->error = 0;
      continue;
    }
    buckets.push_back(rest);
  }

  // Each colour to its bucket's entry, then one refinement: every colour to
  // the nearest entry of its kind (opaque or not), entries moved to the mean
  // of what they hold.
  std::vector<std::array<float, 4>> entries;
  std::vector<bool> entry_opaque;
  for (const Bucket& b : buckets) {
    entries.push_back(b.mean);
    entry_opaque.push_back(b.opaque);
  }
  std::vector<std::size_t> entry_of(colours.size());
  for (std::size_t e = 0; e < buckets.size(); ++e)
    for (std::size_t i = buckets[e].begin; i < buckets[e].end; ++i) entry_of[i] = e;
  {
    std::vector<std::array<double, 5>> sums(entries.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const bool opaque = i < first_translucent;
      float best = distance(colours[i].v, entries[entry_of[i]]);
      for (std::size_t e = 0; e < entries.size() && best > 0; ++e) {
        if (entry_opaque[e] != opaque) continue;
        const float d = distance(colours[i].v, entries[e]);
        if (d < best) best = d, entry_of[i] = e;
      }
      auto& s = sums[entry_of[i]];
      for (int k = 0; k < 4; ++k) s[k] += colours[i].v[k] * colours[i].count;
      s[4] += colours[i].count;
    }
    for (std::size_t e = 0; e < entries.size(); ++e) {
      if (sums[e][4] <= 0) continue;
      for (int k = 0; k < 4; ++k) entries[e][k] = static_cast<float>(sums[e][k] / sums[e][4]);
      if (entry_opaque[e]) entries[e][3] = 255;
    }
  }

  // What each colour becomes in the file, and how far that is from it.
  std::unordered_map<std::uint32_t, Rgba> becomes;
  becomes.reserve(colours.size() + 1);
  becomes[0] = Rgba{};
  double squared = 0;
  int worst = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    Rgba out = straight(entries[entry_of[i]]);
    if (out.a == 0) out.a = 1;  // a faint pixel stays, however faint
    const std::array<float, 4> back = premultiplied(out);
    for (int k = 0; k < 4; ++k) {
      const double d = back[k] - colours[i].v[k];
      squared += d * d * colours[i].count;
      worst = std::max(worst, static_cast<int>(std::lround(std::abs(d))));
    }
    becomes[colours[i].packed] = out;
  }
  const double rms = std::sqrt(squared / (4.0 * static_cast<double>(image.px.size())));
  if (rms > limits.rms || worst > limits.worst) return std::nullopt;

  Image out(image.width, image.height);
  for (std::size_t i = 0; i < image.px.size(); ++i) {
    const Rgba p = image.px[i];
    out.px[i] = becomes.at(p.a == 0 ? 0u : pack(p));
  }
  return out;
}

}  // namespace cooker
