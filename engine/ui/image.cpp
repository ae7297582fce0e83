#include "engine/ui/image.h"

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
  o.set_size_delta(s->native_size() - stretch);
}

LocalRect Image::drawn_rect() const {
  LocalRect r = object().rect();
  Sprite* s = preserve_aspect ? sprite.get() : nullptr;
  if (!s || s->width <= 0 || s->height <= 0 || r.size.x <= 0 || r.size.y <= 0) return r;
  float aspect = static_cast<float>(s->width) / static_cast<float>(s->height);
  Vec2 size = r.size;
  if (size.x / size.y > aspect) size.x = size.y * aspect;
  else size.y = size.x / aspect;
  return {r.center() - size * 0.5f, size};
}

}  // namespace engine
