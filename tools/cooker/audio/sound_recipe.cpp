/*
 * Turns a recipe's text into a SoundRecipe, one line at a time, and throws a CookError at the
 * first fault. Values the cooker uses itself are checked as they are read. The words of layer and
 * mix lines are stored untouched for sox, with their line numbers, so that a failed sox run can be
 * traced to its line. What only the whole file can show, a missing kind or layer, is checked after
 * the last line.
 */
#include "tools/cooker/audio/sound_recipe.h"

#include <fstream>
#include <sstream>

#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

// std::stod stops at the first character it cannot use, so the count must cover the whole word:
// "0.5s" uses 3 of 4 characters and is refused. Its exceptions, for no number or one out of range,
// end in the same CookError.
double number(const SoundRecipe& r, int line, const std::string& text) {
  try {
    std::size_t used = 0;
    double v = std::stod(text, &used);
    if (used == text.size()) return v;
  } catch (...) {
  }
  throw CookError{r.file.string(), line, "\"" + text + "\" is not a number"};
}

}  // namespace

SoundRecipe read_sound_recipe(const std::filesystem::path& file) {
  SoundRecipe r;
  r.file = file;
  r.name = file.stem().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CookError{file.string(), 0, "cannot open the recipe"};
  std::string text;
  int line_no = 0;
  while (std::getline(in, text)) {
    ++line_no;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream words(text);
    std::string step;
    if (!(words >> step) || step[0] == '#') continue;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    // Both bounds are inclusive. It reads `args` by reference, so each step calls it before moving
    // or indexing them.
    auto need = [&](std::size_t least, std::size_t most) {
      if (args.size() < least || args.size() > most)
        throw CookError{file.string(), line_no,
                        "\"" + step + "\" takes " + std::to_string(least) +
                            (least == most ? "" : " to " + std::to_string(most)) + " arguments"};
    };
    if (step == "step") {
      continue;  // the header line
    } else if (step == "kind") {
      need(1, 1);
      r.kind = args[0];
      if (r.kind != "sfx" && r.kind != "music") throw CookError{file.string(), line_no, "kind is sfx or music"};
    } else if (step == "rate") {
      need(1, 1);
      double rate = number(r, line_no, args[0]);
      if (rate < 8000 || rate > 96000) throw CookError{file.string(), line_no, "the rate must be 8000..96000"};
      // A fraction is dropped: 22050.5 becomes 22050.
      r.rate = static_cast<int>(rate);
    } else if (step == "layer") {
      need(1, 10000);
      r.layers.push_back({line_no, std::move(args)});
    } else if (step == "mix") {
      need(1, 10000);
      // A later mix line replaces an earlier one, whereas layer lines add up.
      r.mix = {line_no, std::move(args)};
    } else if (step == "loop") {
      need(1, 2);
      r.loop_seconds = number(r, line_no, args[0]);
      r.loop_line = line_no;
      if (r.loop_seconds <= 0) throw CookError{file.string(), line_no, "the cross-fade must be longer than 0"};
      if (args.size() == 2) {
        if (args[1] != "h" && args[1] != "q") throw CookError{file.string(), line_no, "the cross-fade curve is h or q"};
        r.loop_curve = args[1][0];
      }
    } else if (step == "ogg") {
      need(1, 1);
      // Having a value at all is what selects Ogg Vorbis, so 0 and -1 remain usable qualities.
      r.ogg_quality = number(r, line_no, args[0]);
      if (*r.ogg_quality < -1 || *r.ogg_quality > 10)
        throw CookError{file.string(), line_no, "the Ogg Vorbis quality is -1..10"};
    } else {
      throw CookError{file.string(), line_no, "unknown step \"" + step + "\" (kind, rate, layer, mix, loop, ogg)"};
    }
  }
  if (r.kind.empty()) throw CookError{file.string(), 0, "no kind line (sfx or music)"};
  if (r.layers.empty()) throw CookError{file.string(), 0, "no layer line"};
  return r;
}

}  // namespace cooker
