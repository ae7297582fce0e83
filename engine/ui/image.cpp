/*
 * Works out where a picture lands on its rectangle and which part of the texture is spread over
 * it. Keeping the aspect shrinks the drawn rectangle, while covering leaves it whole and narrows
 * the texture window instead; cover wins when both flags are set. Sprite and rectangle are read
 * afresh at each call, so nothing needs refreshing after a change.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace engine {

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fill_method", &Image::fill_method)
      .field("fill_origin", &Image::fill_origin)
      .field("fill_clockwise", &Image::fill_clockwise)
      .field("fill_amount", &Image::fill_amount)
      .field("preserve_aspect", &Image::preserve_aspect)
      .field("cover", &Image::cover)
      .field("raycast_target", &Image::raycast_target)
      .field("uv_offset", &Image::uv_offset)
      .field("uv_scale", &Image::uv_scale)
      .operation("SetNativeSize", &Image::set_native_size);
}

void Image::set_fill_amount(float amount) { fill_amount = std::clamp(amount, 0.0f, 1.0f); }

void Image::set_native_size() {
  Sprite* s = sprite.get();
  Object& o = object();
  if (!s || !o.has_rect()) return;
  // Stretched anchors add the parent's share to the size delta; keep it out.
  Vec2 stretch = o.rect_size() - o.size_delta();
  // Size is delta plus stretch: width 500 with delta 100 has stretch 400, so a native width of 300
  // needs delta -100.
  o.set_size_delta(s->native_size() - stretch);
}

LocalRect Image::drawn_rect() const {
  LocalRect r = object().rect();
  Sprite* s = preserve_aspect && !cover ? sprite.get() : nullptr;
  if (!s || s->width <= 0 || s->height <= 0 || r.size.x <= 0 || r.size.y <= 0) return r;
  float aspect = static_cast<float>(s->width) / static_cast<float>(s->height);
  Vec2 size = r.size;
  // Shortens the side that is too long: a 200x100 sprite in a 100x100 rectangle has aspect 2
  // against 1, so the height becomes 50.
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  return {r.center() - size * 0.5f, size};
}

Image::TextureWindow Image::texture_window() const {
  TextureWindow win{uv_offset, uv_scale};
  Sprite* s = cover ? sprite.get() : nullptr;
  LocalRect r = object().rect();
  if (!s || s->width <= 0 || s->height <= 0 || r.size.x <= 0 || r.size.y <= 0) return win;
  // The picture as the window shows it, a repeating one included.
  float shown_w = static_cast<float>(s->width) * std::fabs(uv_scale.x);
  float shown_h = static_cast<float>(s->height) * std::fabs(uv_scale.y);
  if (shown_w <= 0 || shown_h <= 0) return win;
  float picture = shown_w / shown_h, rect = r.size.x / r.size.y;
  if (rect > picture) {  // wider than the picture: its top and bottom are cut
    float kept = picture / rect;
    // The signed uv_scale keeps the cut centred on mirrored pictures too. A 200x100 sprite on a
    // 300x100 rectangle keeps 2/3 of its height, so the offset moves by 1/6.
    win.offset.y += uv_scale.y * (1 - kept) * 0.5f;
    win.scale.y *= kept;
  } else {
    float kept = rect / picture;
    win.offset.x += uv_scale.x * (1 - kept) * 0.5f;
    win.scale.x *= kept;
  }
  return win;
}

}  // namespace engine
