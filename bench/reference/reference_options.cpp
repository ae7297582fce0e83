/*
 * Turns the reference program's argument list into options, or into one message about the first
 * argument that cannot be used. The loop takes the two bare switches first and reads every other
 * flag together with the argument after it. Values stored before a failure stay in the result, so
 * a caller has to test the error before using the options.
 */
#include "bench/reference/reference_options.h"

#include <charconv>

namespace bench {

namespace {

template <class T>
bool parse_number(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Requiring the whole text to be consumed rejects trailing characters: "12ms" yields 12 but
  // stops at the m, so it fails.
  return ec == std::errc{} && end == text.data() + text.size();
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is
// not wholly a number.
bool parse_size(std::string_view text, int& w, int& h) {
  auto x = text.find('x');
  return x != std::string_view::npos && parse_number(text.substr(0, x), w) && parse_number(text.substr(x + 1), h) &&
         w > 0 && h > 0;
}

}  // namespace

std::string reference_usage() {
  return "Usage: bench_reference --draws FILE --phase NAME --font FILE --ogg FILE [flags]\n"
         "  --draws FILE    the game's --draw-log; each frame draws the items of PHASE\n"
         "  --frames N      frames to draw, then quit (default 300)\n"
         "  --size WxH      window size (default 1280x720)\n"
         "  --timing        milestone lines 'timing NAME MS' on stderr\n"
         "  --frame-log F   one tab-separated line per frame\n"
         "  --unpaced       no vsync or frame pacing\n";
}

ReferenceParse parse_reference_options(const std::vector<std::string_view>& args) {
  ReferenceParse r;
  ReferenceOptions& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--timing") {
      o.timing = true;
      continue;
    }
    if (a == "--unpaced") {
      o.unpaced = true;
      continue;
    }
    // A misspelt flag at the end of the list lands here too, hence the two-way message.
    if (i + 1 >= args.size()) {
      r.error = "unknown flag or missing value: " + std::string(a);
      return r;
    }
    const std::string_view v = args[++i];
    bool ok = true;
    if (a == "--draws")
      o.draws = v;
    else if (a == "--phase")
      o.phase = v;
    else if (a == "--font")
      o.font = v;
    else if (a == "--ogg")
      o.ogg = v;
    else if (a == "--frame-log")
      o.frame_log = v;
    else if (a == "--frames")
      ok = parse_number(v, o.frames) && o.frames > 0;
    else if (a == "--size")
      ok = parse_size(v, o.width, o.height);
    else
      ok = false;
    if (!ok) {
      r.error = "bad flag or value: " + std::string(a) + " " + std::string(v);
      return r;
    }
  }
  if (o.draws.empty() || o.phase.empty() || o.font.empty() || o.ogg.empty())
    r.error = "--draws, --phase, --font and --ogg are needed";
  return r;
}

}  // namespace bench
