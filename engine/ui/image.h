#pragma once
// A picture on a UI rectangle: a sprite (or a plain rectangle when none),
// tinted, optionally filled only in part, as timers and progress bars do.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/sprite.h"

namespace engine {

template <class T>
class TypeBuilder;

class Image : public Component {
 public:
  AssetRef<Sprite> sprite;
  Color color{1, 1, 1, 1};  // tint
  FillMethod fill_method = FillMethod::None;
  int fill_origin = 0;  // see DrawImage
  bool fill_clockwise = true;
  float fill_amount = 1;         // 0..1
  bool preserve_aspect = false;  // draw the sprite at its own aspect, centred in the rectangle
  // Fill the whole rectangle at the sprite's own aspect, cropping what lies
  // beyond it (centred): full-screen layers on screens of any shape.
  bool cover = false;
  bool raycast_target = true;  // whether it takes presses (and keeps them from what lies under it)
  // Which part of the sprite covers the rectangle, in texture widths and
  // heights (v up from the bottom edge). The sprite repeats outside 0..1, so
  // a scrolling background just moves the offset and never wraps it.
  Vec2 uv_offset{0, 0};
  Vec2 uv_scale{1, 1};

  static void describe(TypeBuilder<Image>& t);

  void set_fill_amount(float amount);
  // Makes the rectangle the sprite's native size; nothing without a sprite.
  void set_native_size();
  // The rectangle the picture covers, in the object's own space.
  LocalRect drawn_rect() const;
  // The part of the texture drawn across drawn_rect(), as uv_offset and
  // uv_scale say it; a covering image narrows it to keep the aspect.
  struct TextureWindow {
    Vec2 offset, scale;
  };
  TextureWindow texture_window() const;
};

}  // namespace engine
