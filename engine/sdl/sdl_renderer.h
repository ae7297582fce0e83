#pragma once
// Draws a frame's draw list with an SDL renderer (a window's, or a software
// one over a surface). Images are textured triangles, so rotated and scaled
// corners are honoured, and textures repeat past their edges as the image's
// texture coordinates ask; labels are shaped once and kept as textures.
#include <string>
#include <vector>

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

  // Clears, draws every item in order, presents.
  void draw(const DrawList& list) override;

  SDL_Renderer* sdl_renderer() const { return renderer_; }
  SdlTextRenderer& text() { return text_; }
  SpriteTextures& sprites() { return sprites_; }
  // Output size in pixels.
  Vec2 output_size() const;

 private:
  void draw_image(const DrawImage& image, const ScreenMapping& map);
  void draw_text(const DrawText& text, const ScreenMapping& map);
  void draw_triangles(SDL_Texture* texture, const std::vector<FillVertex>& tris, SDL_Color color);

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software rasteriser needs small triangles
  SdlTextRenderer text_;
  SpriteTextures sprites_;
  TextTextures labels_;
  std::vector<FillVertex> tris_, small_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine
