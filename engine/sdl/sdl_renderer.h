#pragma once
// Draws a frame's draw list with an SDL renderer (a window's, or a software
// one over a surface). Upright images and labels (the common case) are plain
// texture copies, tinted through the texture's colour and alpha, of a part of
// the texture when an image shows only a window inside one copy of it (a
// covering image's crop). Rotated, partly filled and repeating images are
// textured triangles, so turned corners are honoured and textures repeat past
// their edges as the image's texture coordinates ask; upright repeating
// images are copied a copy of the texture at a time. Labels are shaped once
// and kept as textures.
#include <string>
#include <vector>

#include "engine/sdl/draw_order.h"
#include "engine/sdl/fill_geometry.h"
#include "engine/sdl/sdl_text_renderer.h"
#include "engine/sdl/sprite_textures.h"
#include "engine/sdl/text_textures.h"
#include "engine/ui/draw_list.h"

namespace engine {

struct ScreenMapping;

class SdlRenderer : public Renderer {
 public:
  // Does not own `renderer`; destroy this first.
  explicit SdlRenderer(SDL_Renderer* renderer, std::string font_root = FontLibrary::kDefaultRoot);

  // Clears, draws every item (images of one texture together where that
  // changes no pixel: grouped_draw_order), asks for the hidden labels to be
  // shaped ahead (TextTextures::shape_ahead), presents.
  void draw(const DrawList& list) override;

  SDL_Renderer* sdl_renderer() const { return renderer_; }
  SdlTextRenderer& text() { return text_; }
  SpriteTextures& sprites() { return sprites_; }
  TextTextures& labels() { return labels_; }
  // SDL's software rasteriser: the frame's drawing runs on the calling thread.
  bool software() const { return software_; }
  // Output size in pixels.
  Vec2 output_size() const;
  // Draws each kind of item (plain rectangle, copy, triangles) with and
  // without blending once, off screen, and waits for it: a GL driver builds
  // its shaders then, not in the middle of a later frame.
  void warm_up();
  // Off: every image and label goes through the triangle path (to compare the two).
  void set_copy_upright(bool on) { copy_upright_ = on; }

 private:
  void draw_image(const DrawImage& image, const ScreenMapping& map);
  void draw_text(const DrawText& text, const ScreenMapping& map);
  void shape_ahead(const DrawText& text, const ScreenMapping& map);
  void draw_triangles(SDL_Texture* texture, const std::vector<FillVertex>& tris, SDL_Color color);
  // Draws `quad` as one copy (of `source`, the whole texture when null) when
  // it is an upright rectangle; false when it is not.
  bool copy_upright(SDL_Texture* texture, const Vec2 quad[4], SDL_Color color, const SDL_Rect* source = nullptr);
  // Draws an upright repeating image as one copy per copy of the texture it
  // shows; false when it is turned, mirrored or repeats too often.
  bool copy_tiles(SDL_Texture* texture, const Vec2 quad[4], Vec2 uv_offset, Vec2 uv_scale, SDL_Color color);

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software rasteriser needs small triangles
  bool copy_upright_ = true;
  SdlTextRenderer text_;
  SpriteTextures sprites_;
  TextTextures labels_;
  std::vector<FillVertex> tris_, small_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<DrawnBounds> bounds_;
};

}  // namespace engine
