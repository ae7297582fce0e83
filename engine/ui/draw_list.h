#pragma once
// One frame's drawing, in back-to-front order, as the scene tree gives it.
// The UI builds it headless; a renderer backend (SDL window, offscreen
// surface) turns it into pixels. Positions are world points; the view says
// which world rectangle the screen shows.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct DrawImage {
  std::string sprite_id;  // empty: a plain rectangle in the tint colour
  Vec3 corners[4];        // world: bottom-left, bottom-right, top-right, top-left
  Color tint{};
  FillMethod fill = FillMethod::None;
  int fill_origin =
      0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left
  bool fill_clockwise = true;
  float fill_amount = 1;  // 0..1
  // Texture coordinates across the quad: u runs from uv_offset.x at the left
  // edge to uv_offset.x + uv_scale.x at the right, v (up) likewise from the
  // bottom edge. The texture repeats outside 0..1.
  Vec2 uv_offset{0, 0};
  Vec2 uv_scale{1, 1};
};

enum class TextAlign { Left, Center, Right };

struct DrawText {
  std::string text;  // UTF-8, logical order; the renderer shapes and orders it
  std::string font;  // font family name from content ("naskh", "sans", ...)
  float size = 40;   // in canvas units
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  Vec3 corners[4];  // the label's rectangle in world space
};

struct DrawItem {
  enum class Kind { Image, Text } kind = Kind::Image;
  DrawImage image;
  DrawText text;
};

struct DrawList {
  Vec2 view_center{};         // world point at the screen's centre
  float pixels_per_unit = 1;  // screen pixels per world unit
  Vec2 screen_size{1920, 1080};
  Color clear_color{0, 0, 0, 1};
  std::vector<DrawItem> items;
  // Labels of hidden objects, not drawn: a window may shape them ahead in a
  // frame's spare time so the panel that shows them opens without shaping.
  std::vector<DrawText> hidden_labels;
};

// Draws a frame. Backends: the SDL window, the offscreen surface for screenshots.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(const DrawList& list) = 0;
};

}  // namespace engine
