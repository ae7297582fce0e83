#include "engine/sdl/sprite_textures.h"

#include <algorithm>
#include <cctype>

#include <SDL_image.h>

#include "engine/core/asset.h"
#include "engine/platform/log.h"
#include "engine/sdl/asset_file.h"

namespace engine {

namespace {
bool ends_with_svg(std::string_view file) {
  if (file.size() < 4) return false;
  std::string tail(file.substr(file.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".svg";
}
}  // namespace

SurfacePtr load_image_file(std::string_view file, int width, int height) {
  static const bool started = (IMG_Init(IMG_INIT_PNG), true);
  (void)started;
  SDL_RWops* rw = open_asset_file(file);
  if (!rw) return nullptr;
  if (!ends_with_svg(file)) return SurfacePtr(IMG_Load_RW(rw, 1));
  if (width <= 0 || height <= 0) return SurfacePtr(IMG_LoadTyped_RW(rw, 1, "SVG"));
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
  SDL_RWclose(rw);
  return s;
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

SDL_Texture* SpriteTextures::get(std::string_view sprite_id) {
  if (auto it = textures_.find(sprite_id); it != textures_.end()) return it->second.get();
  TexturePtr texture;
  if (SurfacePtr pixels = load(sprite_id)) {
    texture.reset(SDL_CreateTextureFromSurface(renderer_, pixels.get()));
    if (texture) {
      SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    } else {
      log().warning("sprite '" + std::string(sprite_id) + "': cannot make a texture: " + SDL_GetError());
    }
  }
  SDL_Texture* raw = texture.get();
  textures_.emplace(std::string(sprite_id), std::move(texture));
  return raw;
}

SurfacePtr SpriteTextures::load(std::string_view sprite_id) {
  const AssetEntry* entry = AssetStore::instance().entry(sprite_id);
  if (!entry) {
    log().warning("sprite '" + std::string(sprite_id) + "' is not in the asset catalogue");
    return nullptr;
  }
  SurfacePtr pixels = load_image_file(entry->file, entry->width, entry->height);
  if (!pixels) {
    log().warning("sprite '" + std::string(sprite_id) + "': cannot read " + asset_file_path(entry->file) +
                  ": " + SDL_GetError());
  }
  return pixels;
}

}  // namespace engine
