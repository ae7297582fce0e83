#include "engine/sdl/sprite_textures.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include <SDL_image.h>

#include "engine/core/asset.h"
#include "engine/platform/log.h"
#include "engine/sdl/asset_file.h"

namespace engine {

namespace {
// What SDL's renderers (GL, GLES, software) take without converting.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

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

void DecodedSprites::decode(std::string_view asset_id) {
  const AssetEntry* entry = AssetStore::instance().entry(asset_id);
  if (!entry || entry->kind != "sprite") return;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.count(asset_id) || uploaded_.count(asset_id)) return;
  }
  // Decoded unlocked: the main thread keeps taking other sprites meanwhile.
  SurfacePtr pixels = load_image_file(entry->file, entry->width, entry->height);
  if (!pixels) return;  // the draw tries again and says why
  // In the textures' own format, so the upload on the main thread is a plain copy.
  if (pixels->format->format != kTextureFormat) {
    if (SurfacePtr converted{SDL_ConvertSurfaceFormat(pixels.get(), kTextureFormat, 0)}) pixels = std::move(converted);
  }
  std::lock_guard lock(mutex_);
  if (uploaded_.count(asset_id)) return;
  waiting_.try_emplace(std::string(asset_id), Waiting{std::move(pixels), frame.load()});
}

SurfacePtr DecodedSprites::take(std::string_view sprite_id) {
  std::lock_guard lock(mutex_);
  uploaded_.emplace(sprite_id);
  auto it = waiting_.find(sprite_id);
  if (it == waiting_.end()) return nullptr;
  SurfacePtr pixels = std::move(it->second.pixels);
  waiting_.erase(it);
  return pixels;
}

void DecodedSprites::released(std::string_view sprite_id) {
  std::lock_guard lock(mutex_);
  if (auto it = uploaded_.find(sprite_id); it != uploaded_.end()) uploaded_.erase(it);
}

void DecodedSprites::drop_older_than(long long since) {
  std::lock_guard lock(mutex_);
  std::erase_if(waiting_, [&](const auto& w) { return w.second.since < since; });
}

void DecodedSprites::clear() {
  std::lock_guard lock(mutex_);
  waiting_.clear();
  uploaded_.clear();
}

std::size_t DecodedSprites::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

SDL_Texture* SpriteTextures::get(std::string_view sprite_id) {
  if (auto it = textures_.find(sprite_id); it != textures_.end()) {
    it->second.last_drawn = frame_;
    return it->second.texture.get();
  }
  TexturePtr texture;
  SurfacePtr pixels = decoded_->take(sprite_id);
  if (!pixels) pixels = load(sprite_id);
  if (pixels) {
    texture.reset(SDL_CreateTextureFromSurface(renderer_, pixels.get()));
    if (texture) {
      SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    } else {
      log().warning("sprite '" + std::string(sprite_id) + "': cannot make a texture: " + SDL_GetError());
    }
  }
  SDL_Texture* raw = texture.get();
  textures_.emplace(std::string(sprite_id), Kept{std::move(texture), frame_});
  return raw;
}

void SpriteTextures::end_frame() {
  decoded_->frame = ++frame_;
  // A sweep now and then is enough: memory, not time, is what it saves.
  if (frame_ % 120 == 0) release_unused();
}

void SpriteTextures::release_unused() {
  const long long before = frame_ - kKeepFrames;
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A failed sprite stays remembered, so it is warned about only once.
    if (it->second.texture && it->second.last_drawn < before) {
      decoded_->released(it->first);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  decoded_->drop_older_than(before);
}

void SpriteTextures::clear() {
  textures_.clear();
  decoded_->clear();
}

std::size_t SpriteTextures::texture_count() const {
  std::size_t n = 0;
  for (const auto& [id, kept] : textures_) n += kept.texture != nullptr;
  return n;
}

void SpriteTextures::decode_now(const std::vector<std::string>& sprite_ids) {
  const std::size_t threads =
      std::min<std::size_t>(sprite_ids.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> workers;
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < sprite_ids.size(); i = next++) decoded_->decode(sprite_ids[i]);
    });
  }
}

std::function<void(const std::string&)> SpriteTextures::preload_hook() {
  return [decoded = decoded_](const std::string& asset_id) { decoded->decode(asset_id); };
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
