/*
 * Converts floats to text that reads back as the same value, and text to floats, without depending
 * on a locale. Where the standard library has the floating-point charconv functions they do the
 * work; otherwise the C library is used, with checks around it that narrow what it accepts.
 */
#include "engine/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars)

bool parse_float(std::string_view text, float& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up, so "1.5x" is refused. Take out as meaningful only when the
  // result is true.
  return ec == std::errc{} && end == text.data() + text.size();
}

std::string shortest_float_text(float value) {
  char buf[32];
  // Without a precision argument to_chars writes the shortest text that reads back exactly.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string();
}

#else

namespace {

// Keeps out forms that strtof would accept on its own: leading spaces, hexadecimal, "inf" and
// "nan".
bool plain_decimal(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!ok) return false;
  }
  // A sign only in front or after the exponent mark, as from_chars reads it.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "1e+5" passes because the sign follows the mark; "+1" does not, though "-1" does.
    if (text[i] == '+' && (i == 0 || (text[i - 1] != 'e' && text[i - 1] != 'E'))) return false;
    if (text[i] == '-' && i != 0 && text[i - 1] != 'e' && text[i - 1] != 'E') return false;
  }
  return true;
}

}  // namespace

// The C library reads the browser build's text in the "C" locale: it has no other.
bool parse_float(std::string_view text, float& out) {
  // The view need not end in a zero, which strtof requires, so it is copied; 64 characters and the
  // terminator fill the buffer.
  if (!plain_decimal(text) || text.size() > 64) return false;
  char buf[65];
  text.copy(buf, text.size());
  buf[text.size()] = '\0';
  char* end = nullptr;
  const float v = std::strtof(buf, &end);
  if (end != buf + text.size()) return false;
  // strtof reports overflow as an infinity, so "1e99" is refused here.
  if (v == HUGE_VALF || v == -HUGE_VALF) return false;
  out = v;
  return true;
}

std::string shortest_float_text(float value) {
  char buf[32];
  // Nine significant digits are enough to restore a float. 0.1f stops after one digit, as "0.1"
  // already reads back equal. NaN equals nothing, so it runs through all nine rounds and keeps the
  // last text.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
}

#endif

}  // namespace engine
