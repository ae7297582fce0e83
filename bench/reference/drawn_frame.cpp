/*
 * Turns the tab-separated lines of a draw log into a list of items, and adds up the area its
 * images cover. Reading skips lines until the wanted phase line, then hands each line to a parser
 * chosen by its first field, until an end line closes the frame. The parsers share strict number
 * readers, so one bad field rejects its line and stops the reading. The error travels back in the
 * frame, beside the items read before it.
 */
#include "bench/reference/drawn_frame.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bench {

namespace {

// An empty line still gives one empty field, so f[0] exists for any line. The views point into the
// line and last only as long as it does.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

bool number(std::string_view text, float& out) {
  // from_chars for float is missing from some standard libraries still.
  std::string s(text);
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // The number must use up the whole field, so "12px" fails. An empty field needs its own test,
  // because there the end pointer matches too.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool number(std::string_view text, int& out) {
  float f = 0;
  // The range is checked before rounding, so the result fits an int; 2.6 becomes 3.
  if (!number(text, f) || std::fabs(f) > 1e8f) return false;
  out = static_cast<int>(std::lround(f));
  return true;
}

bool color(const std::vector<std::string_view>& f, std::size_t at, std::array<std::uint8_t, 4>& out) {
  for (std::size_t i = 0; i < 4; ++i) {
    int v = 0;
    if (!number(f[at + i], v) || v < 0 || v > 255) return false;
    out[i] = static_cast<std::uint8_t>(v);
  }
  return true;
}

bool image(const std::vector<std::string_view>& f, DrawnItem& item) {
  // Kind, file, 2 for the size, 8 for the corners, 4 for the window and 4 for the colour make 20.
  if (f.size() != 20) return false;
  item.kind = DrawnItem::Kind::Image;
  item.file = f[1] == "-" ? "" : std::string(f[1]);
  if (!number(f[2], item.width) || !number(f[3], item.height)) return false;
  for (std::size_t i = 0; i < 8; ++i)
    if (!number(f[4 + i], item.corners[i])) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (!number(f[12 + i], item.window[i])) return false;
  return color(f, 16, item.color);
}

bool text(const std::vector<std::string_view>& f, DrawnItem& item) {
  // The text is the last field; a tab inside it would make a thirteenth and fail here.
  if (f.size() != 12) return false;
  item.kind = DrawnItem::Kind::Text;
  if (!number(f[1], item.pixel_size) || item.pixel_size <= 0 || !number(f[2], item.wrap) || item.wrap < 0 ||
      !number(f[3], item.x) || !number(f[4], item.y) || !number(f[5], item.w) || !number(f[6], item.h))
    return false;
  item.text = std::string(f[11]);
  return color(f, 7, item.color);
}

}  // namespace

DrawnFrame read_drawn_frame(std::istream& in, std::string_view phase) {
  DrawnFrame frame;
  std::string line;
  bool inside = false, found = false;
  int number_of_line = 0;
  while (std::getline(in, line)) {
    ++number_of_line;
    const auto f = fields(line);
    if (!inside) {
      if (f.size() == 2 && f[0] == "phase" && f[1] == phase) inside = found = true;
      continue;
    }
    if (f[0] == "end") return frame;
    DrawnItem item;
    const bool ok = f[0] == "image" ? image(f, item) : f[0] == "text" ? text(f, item) : false;
    if (!ok) {
      frame.error = "line " + std::to_string(number_of_line) + " is not an image, a text or the end";
      return frame;
    }
    frame.items.push_back(std::move(item));
  }
  frame.error = found ? "the phase '" + std::string(phase) + "' has no end line"
                      : "no phase '" + std::string(phase) + "' in the draw log";
  return frame;
}

double covered_pixels(const DrawnFrame& frame) {
  double total = 0;
  for (const DrawnItem& item : frame.items) {
    if (item.kind != DrawnItem::Kind::Image) continue;
    double twice = 0;
    // The shoelace sum gives twice the area, with a sign that depends on which way round the
    // corners run. A 10 by 20 box gives 400 or -400, so 200 pixels.
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      twice += static_cast<double>(item.corners[2 * i]) * item.corners[2 * j + 1] -
               static_cast<double>(item.corners[2 * j]) * item.corners[2 * i + 1];
    }
    total += std::fabs(twice) * 0.5;
  }
  return total;
}

}  // namespace bench
