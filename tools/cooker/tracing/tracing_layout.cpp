/*
 * Builds the object tree of the tracing panel for one letter form, with the rest of an example
 * word around it when there is one. It measures the ink of the whole word in glyph pixels, picks
 * one scale that makes it fit, and places the letter and the word parts with that scale so their
 * joins meet. Glyph pixels run down from the top left, while panel positions run up from the
 * middle, so y changes sign on the way. The LetterTrace component gets the strokes and the paths
 * of the objects it works with.
 */
#include "tools/cooker/tracing/tracing_layout.h"

#include <algorithm>
#include <cmath>

#include "tools/cooker/boards/board_objects.h"
#include "tools/cooker/tracing/trace_glyph.h"

namespace cooker {

namespace {

using boards::Obj;
using cooker::Point;

constexpr const char* kRoot = "Trace";
constexpr double kLetterY = -30;        // a little below the middle: the panel's buttons are at the top
constexpr double kPathTolerance = 100;  // canvas units a finger may stray from the path
constexpr double kMaxStep = 150;        // canvas units along the stroke one move may go
constexpr double kEndReach = 30;

// Two decimals are kept: 12.3456 becomes 12.35.
double tidy(double v) { return std::round(v * 100) / 100; }

std::string path(const std::string& relative) { return std::string(kRoot) + "/" + relative; }

Obj word_image(const std::string& sprite, const Mask& mask, double left_px, double top_px, double unit) {
  // left_px and top_px are the mask's top left corner on the glyph's canvas, which may lie outside
  // it. With unit 0.5, a mask 200 wide at 912 is centred at (912 + 100 - 512) * 0.5 = 250.
  const double c = kTraceCanvas / 2.0;
  const Point size{mask.width * unit, mask.height * unit};
  const Point centre{(left_px + mask.width / 2.0 - c) * unit, (c - (top_px + mask.height / 2.0)) * unit};
  return boards::object(sprite.substr(sprite.rfind('/') + 1) == "before" ? "Before" : "After",
                        boards::centred_rect(centre, size), Obj::array({boards::image(sprite)}));
}

}  // namespace

// Ordinal 2, medial, gives "Tracing/2/medial"; the sprites of the same form use a lower-case
// "tracing/" instead.
std::string trace_template_id(int ordinal, LetterForm form) {
  return "Tracing/" + std::to_string(ordinal) + "/" + form_name(form);
}

// in.glyph and in.strokes must both be set, as they are used without a test. An empty word or a
// part of zero width is allowed.
Obj make_trace_template(const TraceLayoutInput& in) {
  const LetterGlyph& g = *in.glyph;
  const std::string sprites = "tracing/" + std::to_string(in.ordinal) + "/" + form_name(in.form);
  // The word's extent on the glyph's canvas (it may run past it), to fit and centre the whole word.
  double left = g.ink.x0, right = g.ink.x1, top = g.ink.y0, bottom = g.ink.y1;
  // Arabic runs right to left, so the text before the letter begins at the letter's right edge,
  // and the text after it ends at the left edge.
  const double before_x = g.text_x + g.text_width;
  const double after_x = g.text_x - in.after.width;
  auto widen = [&](const Mask& part, double x) {
    if (part.width == 0) return;
    // The ink counts, not the mask's edges, so blank margins do not shrink the word.
    const Box ink = ink_box(part);
    left = std::min(left, x + ink.x0);
    right = std::max(right, x + ink.x1);
    top = std::min(top, g.text_y + static_cast<double>(ink.y0));
    bottom = std::max(bottom, g.text_y + static_cast<double>(ink.y1));
  };
  widen(in.before, before_x);
  widen(in.after, after_x);
  // The tightest of three limits wins: the letter's canvas, the word's width and the word's
  // height. A long word therefore shrinks the letter along with it, which keeps the parts in
  // proportion.
  const double unit =
      std::min({kTraceLetterSide / kTraceCanvas, kTraceWordWidth / (right - left), kTraceWordHeight / (bottom - top)});
  // The box spans the whole trace canvas, not only the ink. Ink from 312 to 912 has its middle at
  // 612, 100 right of the canvas middle, so the box is moved left by 100 * unit to centre it.
  const double side = kTraceCanvas * unit;
  // The whole word (or the letter alone) centred on the panel, a little low.
  const Point centre{-((left + right) / 2 - kTraceCanvas / 2.0) * unit,
                     kLetterY + ((top + bottom) / 2 - kTraceCanvas / 2.0) * unit};

  Obj word_children = Obj::array();
  if (in.before.width > 0)
    word_children.push_back(word_image(sprites + "/before", in.before, before_x, g.text_y, unit));
  if (in.after.width > 0) word_children.push_back(word_image(sprites + "/after", in.after, after_x, g.text_y, unit));
  // Word has the same rectangle as Letter; word_image() places the parts from the middle of that
  // box, so a change to one needs the same change to the other.
  Obj word = boards::object("Word", boards::centred_rect(centre, {side, side}), Obj::array(), word_children);

  Obj letter = boards::object(
      "Letter", boards::centred_rect(centre, {side, side}), Obj::array(),
      Obj::array(
          {boards::object("Fill", boards::stretched_rect(), Obj::array({boards::image(sprites + "/fill")})),
           boards::object("Paint", boards::stretched_rect()),
           boards::object("Outline", boards::stretched_rect(), Obj::array({boards::image(sprites + "/outline")}))}));

  Obj glyph_strokes = Obj::array();
  // Points stay in glyph pixels with y down, and glyphCanvas goes with them to give their scale.
  // The tolerances below are in canvas units instead. A stroke's kind is not written, only its
  // place in the order.
  for (const Stroke& s : in.strokes->strokes) {
    Obj points = Obj::array();
    for (const StrokePoint& p : s.points) points.push_back(Obj::array({tidy(p.x), tidy(p.y)}));
    glyph_strokes.push_back(points);
  }
  // A dab a little narrower than the letter's stroke, so the paint stays inside the outline.
  const double paint = std::clamp(in.pen_width * unit * 0.8, 24.0, 80.0);
  // The paths start at the root's name and must match the names used in this tree; renaming or
  // moving an object means changing its path here.
  Obj trace = {{"type", "LetterTrace"},
               {"fields",
                {{"glyphStrokes", glyph_strokes},
                 {"glyphCanvas", kTraceCanvas},
                 {"letterBox", path("Letter")},
                 {"paintLayer", path("Letter/Paint")},
                 {"fill", path("Letter/Fill")},
                 {"startGlow", path("Glow")},
                 {"arrow", path("Arrow")},
                 {"hand", path("Hand")},
                 {"sparkle", path("Sparkle")},
                 {"paintSprite", "art/trace/paint"},
                 {"paintColor", in.paint_colour},
                 {"paintSize", tidy(paint)},
                 {"tolerance", kPathTolerance},
                 {"maxStep", kMaxStep},
                 {"endReach", kEndReach}}}};
  Obj collider = {{"type", "BoxCollider"}, {"fields", {{"fit_rect", true}}}};
  Obj sparkle_spin = {{"type", "AuthoredTween"},
                      {"fields",
                       {{"property", "scale"},
                        {"use_from", true},
                        {"from", {0.3, 0.3, 1}},
                        {"to", {1.6, 1.6, 1}},
                        {"duration", 0.5},
                        {"ease", "out_back"},
                        {"loops", 1}}}};
  // Glow, Arrow, Hand and Sparkle are direct children of the root, as their paths above expect.
  // They are all built at the panel's middle, not at the first stroke's start.
  Obj children = Obj::array(
      {word, letter,
       boards::object("Sparkle", boards::centred_rect({0, 0}, {140, 140}),
                      Obj::array({boards::image("art/particles/sparkle"), sparkle_spin}), Obj::array(), false),
       boards::object("Glow", boards::centred_rect({0, 0}, {130, 130}), Obj::array({boards::image("art/trace/glow")})),
       boards::object("Arrow", boards::centred_rect({0, 0}, {100, 75}), Obj::array({boards::image("art/trace/arrow")})),
       boards::object("Hand", boards::centred_rect({0, 0}, {120, 144}), Obj::array({boards::image("art/trace/hand")}),
                      Obj::array(), false)});
  // The whole panel hears the finger: it may land beside the letter.
  Obj root = boards::object(kRoot, boards::centred_rect({0, 0}, {1920, 1080}), Obj::array({collider, trace}), children);
  // Index 1 is the LetterTrace, because the root's components are listed as collider, then trace;
  // swapping them would put the word on the collider. Without a word the field is left out.
  if (!in.word.empty()) root["components"][1]["fields"]["word"] = in.word;
  return {{"objects", Obj::array({root})}};
}

}  // namespace cooker
