#include "engine/sdl/text_textures.h"

namespace engine {

const TextTexture& TextTextures::get(const std::string& text, const TextStyle& style, SDL_Color color) {
  std::string key;
  key.reserve(text.size() + style.family.size() + 32);
  key += text;
  key += '\x1f';
  key += style.family;
  key += '\x1f';
  key += std::to_string(style.pixel_size) + ',' + std::to_string(style.wrap_width) + ',' +
         std::to_string(static_cast<int>(style.align)) + ',' + std::to_string(color.r) + ',' + std::to_string(color.g) +
         ',' + std::to_string(color.b);
  auto found = cache_.find(key);
  if (found != cache_.end()) {
    found->second.last_used = frame_;
    return found->second;
  }
  if (budget_ms_ >= 0 && shaped_ && spent_ms_ >= budget_ms_) return later_;
  const Uint64 start = SDL_GetPerformanceCounter();
  TextTexture& entry = cache_[std::move(key)];
  entry.last_used = frame_;
  if (SurfacePtr pixels = text_.render(text, style, color)) {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, pixels.get()));
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    }
    entry.width = pixels->w;
    entry.height = pixels->h;
  }
  shaped_ = true;
  spent_ms_ += static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
               static_cast<double>(SDL_GetPerformanceFrequency());
  return entry;
}

void TextTextures::end_frame() {
  ++frame_;
  shaped_ = false;
  spent_ms_ = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.last_used > kKeepFrames)
      it = cache_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine
