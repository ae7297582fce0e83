#pragma once
// Sprite pixels for one SDL renderer, loaded on first use from the asset
// catalogue (PNG, or SVG rasterised at the catalogue's size) and kept.
#include <map>
#include <string>
#include <string_view>

#include "engine/sdl/sdl_handles.h"

namespace engine {

class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer);

  // nullptr when the sprite is unknown or its file cannot be read (warned
  // once per sprite; later calls are cheap).
  SDL_Texture* get(std::string_view sprite_id);
  // Forget everything, e.g. after the catalogue changed.
  void clear() { textures_.clear(); }

 private:
  SurfacePtr load(std::string_view sprite_id);

  SDL_Renderer* renderer_;
  std::map<std::string, TexturePtr, std::less<>> textures_;  // nullptr: failed before
};

// A sprite file as pixels: SVG at width x height (its own size when 0).
SurfacePtr load_image_file(std::string_view file, int width, int height);

}  // namespace engine
