#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sdl/draw_order.h"
#include "engine/sdl/fill_geometry.h"
#include "engine/sdl/pixel_shape.h"
#include "engine/sdl/screen_mapping.h"
#include "engine/sdl/tile_geometry.h"
#include "engine/sdl/upright_rect.h"

namespace engine {

namespace {

Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color to_sdl(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

// SDL's software rasteriser crashes on, or misdraws, triangles that span
// much of a large target, so there they are split into pieces no edge of
// which is longer than this. Midpoint splits keep the texture mapping exact.
constexpr float kSoftwareMaxEdge = 128;

void split_small(const FillVertex& a, const FillVertex& b, const FillVertex& c, std::vector<FillVertex>& out,
                 int depth = 0) {
  float longest =
      std::max({distance(a.position, b.position), distance(b.position, c.position), distance(c.position, a.position)});
  if (longest <= kSoftwareMaxEdge || depth >= 8) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  auto mid = [](const FillVertex& p, const FillVertex& q) {
    return FillVertex{(p.position + q.position) * 0.5f, (p.uv + q.uv) * 0.5f};
  };
  FillVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
  split_small(a, ab, ca, out, depth + 1);
  split_small(ab, b, bc, out, depth + 1);
  split_small(ca, bc, c, out, depth + 1);
  split_small(ab, bc, ca, out, depth + 1);
}

// Textures are shared by every image of a sprite, so each draw sets the
// modulation it needs (a cheap field write in SDL; queued draws keep their own).
// An opaque picture at full alpha is copied without blending.
void set_modulation(SDL_Texture* texture, SDL_Color color) {
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_SetTextureBlendMode(texture, color.a == 255 && is_opaque(texture) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// A window of the texture that stays inside one copy of it (a covering
// image's crop) is a plain source rectangle: no tiling needed. False when the
// window runs past an edge or is mirrored.
bool texture_window(SDL_Texture* texture, Vec2 offset, Vec2 scale, SDL_Rect& out) {
  constexpr float kEdge = 1e-4f;
  if (scale.x <= 0 || scale.y <= 0 || offset.x < -kEdge || offset.y < -kEdge || offset.x + scale.x > 1 + kEdge ||
      offset.y + scale.y > 1 + kEdge)
    return false;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
  // v runs up from the bottom edge; SDL's rows run down from the top.
  float x0 = offset.x * static_cast<float>(tw), x1 = (offset.x + scale.x) * static_cast<float>(tw);
  float y0 = (1 - offset.y - scale.y) * static_cast<float>(th), y1 = (1 - offset.y) * static_cast<float>(th);
  out.x = std::clamp(static_cast<int>(std::lround(x0)), 0, tw - 1);
  out.y = std::clamp(static_cast<int>(std::lround(y0)), 0, th - 1);
  out.w = std::clamp(static_cast<int>(std::lround(x1)), out.x + 1, tw) - out.x;
  out.h = std::clamp(static_cast<int>(std::lround(y1)), out.y + 1, th) - out.y;
  return true;
}

Vec2 unit_or(Vec2 v, Vec2 fallback) {
  float l = v.length();
  return l > 1e-6f ? v / l : fallback;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string font_root)
    : renderer_(renderer), text_(std::move(font_root)), sprites_(renderer), labels_(renderer, text_) {
  SDL_RendererInfo info;
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Vec2 SdlRenderer::output_size() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::warm_up() {
  if (!renderer_) return;
  const SDL_Rect at{0, 0, 1, 1};
  const SDL_Vertex v[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                           {{1, 0}, {255, 255, 255, 255}, {1, 0}},
                           {{0, 1}, {255, 255, 255, 255}, {0, 1}}};
  // The software GL compiles apart for textures whose sides are powers of two and for the rest.
  for (int side : {1, 3}) {
    SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!pixel) return;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, pixel.get()));
    if (!texture) return;
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      SDL_RenderFillRect(renderer_, &at);
      SDL_SetTextureBlendMode(texture.get(), mode);
      SDL_RenderCopy(renderer_, texture.get(), nullptr, &at);
      SDL_RenderCopyEx(renderer_, texture.get(), nullptr, &at, 0, nullptr, SDL_FLIP_HORIZONTAL);
      SDL_RenderGeometry(renderer_, texture.get(), v, 3, nullptr, 0);
      SDL_RenderGeometry(renderer_, nullptr, v, 3, nullptr, 0);
    }
    SDL_RenderFlush(renderer_);
  }
  // Reading a pixel back makes the driver run (and so compile) all of it now.
  Uint32 out = 0;
  SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_ARGB8888, &out, 4);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::draw(const DrawList& list) {
  if (!renderer_) return;
  SDL_Color clear = to_sdl(list.clear_color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ScreenMapping map = ScreenMapping::of(list, output_size());
  bounds_.clear();
  for (const DrawItem& item : list.items) {
    DrawnBounds b;
    if (item.kind == DrawItem::Kind::Image) {
      const Vec2 first = map.to_screen(item.image.corners[0]);
      b.x0 = b.x1 = first.x;
      b.y0 = b.y1 = first.y;
      for (int i = 1; i < 4; ++i) {
        const Vec2 p = map.to_screen(item.image.corners[i]);
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
      }
      b.texture = item.image.sprite_id;
    } else {
      b.fixed = true;
    }
    bounds_.push_back(b);
  }
  for (std::size_t i : grouped_draw_order(bounds_)) {
    const DrawItem& item = list.items[i];
    if (item.kind == DrawItem::Kind::Image)
      draw_image(item.image, map);
    else
      draw_text(item.text, map);
  }
  for (const DrawText& text : list.hidden_labels) shape_ahead(text, map);
  labels_.end_frame();
  sprites_.end_frame();
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::draw_image(const DrawImage& image, const ScreenMapping& map) {
  SDL_Texture* texture = nullptr;
  if (!image.sprite_id.empty()) {
    texture = sprites_.get(image.sprite_id);
    if (!texture) return;  // a missing sprite shows nothing, not a coloured box
  }
  Vec2 quad[4];
  for (int i = 0; i < 4; ++i) quad[i] = map.to_screen(image.corners[i]);
  const bool filled = image.fill != FillMethod::None && image.fill_amount < 1;
  const bool tiled = texture && !(image.uv_offset == Vec2{0, 0} && image.uv_scale == Vec2{1, 1});
  SDL_Rect window{};
  const bool windowed = tiled && texture_window(texture, image.uv_offset, image.uv_scale, window);
  if (!filled && (!tiled || windowed) && copy_upright(texture, quad, to_sdl(image.tint), windowed ? &window : nullptr))
    return;
  if (!filled && tiled && copy_tiles(texture, quad, image.uv_offset, image.uv_scale, to_sdl(image.tint))) return;
  FillSpec fill{image.fill, image.fill_origin, image.fill_clockwise, image.fill_amount};
  fill_triangles(quad, fill, tris_);
  // SDL clamps texture coordinates, so a repeating texture is drawn tile by tile.
  if (tiled) tris_ = tile_triangles(tris_, image.uv_offset, image.uv_scale);
  draw_triangles(texture, tris_, to_sdl(image.tint));
}

bool SdlRenderer::copy_upright(SDL_Texture* texture, const Vec2 quad[4], SDL_Color color, const SDL_Rect* source) {
  UprightRect rect;
  if (!copy_upright_ || !upright_rect(quad, rect)) return false;
  if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return true;
  const SDL_Rect dest{rect.x, rect.y, rect.w, rect.h};
  if (!texture) {  // a plain rectangle
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &dest);
    return true;
  }
  SDL_Rect from{}, to = dest;
  if (source)
    from = *source;
  else
    SDL_QueryTexture(texture, nullptr, nullptr, &from.w, &from.h);
  // Wholly transparent margins are left out: blending them changes nothing.
  if (const PixelShape* shape = shape_of(texture);
      shape && !crop_copy(from, to, shape->visible, rect.flip_x, rect.flip_y))
    return true;
  set_modulation(texture, color);
  int flip = (rect.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (rect.flip_y ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0)
    SDL_RenderCopy(renderer_, texture, &from, &to);
  else
    SDL_RenderCopyEx(renderer_, texture, &from, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

bool SdlRenderer::copy_tiles(SDL_Texture* texture, const Vec2 quad[4], Vec2 uv_offset, Vec2 uv_scale, SDL_Color color) {
  UprightRect rect;
  if (!copy_upright_ || !upright_rect(quad, rect) || rect.flip_x || rect.flip_y) return false;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const std::vector<TileCopy> copies = tile_copies(rect.x, rect.y, rect.w, rect.h, tw, th, uv_offset, uv_scale);
  if (copies.empty()) return false;
  if (color.a == 0) return true;
  set_modulation(texture, color);
  const PixelShape* shape = shape_of(texture);
  for (const TileCopy& c : copies) {
    SDL_Rect source{c.sx, c.sy, c.sw, c.sh}, dest{c.dx, c.dy, c.dw, c.dh};
    if (shape && !crop_copy(source, dest, shape->visible)) continue;
    SDL_RenderCopy(renderer_, texture, &source, &dest);
  }
  return true;
}

void SdlRenderer::draw_triangles(SDL_Texture* texture, const std::vector<FillVertex>& tris, SDL_Color color) {
  if (tris.empty()) return;
  if (texture) {
    set_modulation(texture, SDL_Color{255, 255, 255, 255});  // the vertices carry the colour
    if (color.a < 255) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  const std::vector<FillVertex>* source = &tris;
  if (software_) {
    small_.clear();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) split_small(tris[i], tris[i + 1], tris[i + 2], small_);
    source = &small_;
  }
  // Buffers kept from frame to frame: drawing allocates nothing once warm.
  vertices_.clear();
  for (const FillVertex& v : *source) vertices_.push_back({{v.position.x, v.position.y}, color, {v.uv.x, v.uv.y}});
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

namespace {
// The label's style as drawn, and its width across in screen pixels.
TextStyle style_of(const DrawText& text, const ScreenMapping& map, float width) {
  TextStyle style;
  style.family = text.font;
  style.pixel_size = static_cast<int>(std::lround(text.size * map.pixel_scale()));
  style.align = text.align;
  style.wrap_width = text.wrap ? std::max(1, static_cast<int>(std::floor(width))) : 0;
  return style;
}
}  // namespace

void SdlRenderer::shape_ahead(const DrawText& text, const ScreenMapping& map) {
  const float width = distance(map.to_screen(text.corners[0]), map.to_screen(text.corners[1]));
  const TextStyle style = style_of(text, map, width);
  if (style.pixel_size > 0) labels_.shape_ahead(text.text, style, to_sdl(text.color));
}

void SdlRenderer::draw_text(const DrawText& text, const ScreenMapping& map) {
  if (text.text.empty() || text.color.a <= 0) return;
  Vec2 bl = map.to_screen(text.corners[0]), br = map.to_screen(text.corners[1]), tl = map.to_screen(text.corners[3]);
  float width = distance(bl, br), height = distance(bl, tl);
  const TextStyle style = style_of(text, map, width);
  if (style.pixel_size <= 0) return;
  SDL_Color color = to_sdl(text.color);
  const TextTexture& label = labels_.get(text.text, style, color);
  if (!label.texture) return;

  // Place the block in the label's own axes: x along its top edge, y down
  // its side; aligned across, centred down.
  Vec2 ex = unit_or(br - bl, {1, 0}), ey = unit_or(bl - tl, {0, 1});
  float bw = static_cast<float>(label.width), bh = static_cast<float>(label.height);
  float x0 = text.align == TextAlign::Left ? 0.0f : text.align == TextAlign::Right ? width - bw : (width - bw) * 0.5f;
  float y0 = (height - bh) * 0.5f;
  Vec2 origin = tl + ex * x0 + ey * y0;
  if (std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f && ex.x > 0 && ey.y > 0) {
    origin = {std::round(origin.x), std::round(origin.y)};  // upright text: whole pixels stay crisp
  }
  Vec2 quad[4] = {origin + ey * bh, origin + ex * bw + ey * bh, origin + ex * bw, origin};
  const SDL_Color fade{255, 255, 255, color.a};
  if (copy_upright(label.texture.get(), quad, fade)) return;
  fill_triangles(quad, FillSpec{}, tris_);
  draw_triangles(label.texture.get(), tris_, fade);
}

}  // namespace engine
