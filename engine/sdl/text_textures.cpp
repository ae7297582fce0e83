/*
 * Caches drawn labels as SDL textures, keyed by text, style and colour. A miss in get renders the
 * label at once unless the frame's shaping budget is spent; shape_ahead queues it on a
 * LabelShaper, whose thread renders pixels only. Textures are made in keep, on the thread that
 * calls get or end_frame. end_frame closes each frame: it uploads finished pixels, advances the
 * frame count that ages entries, and resets the budget.
 */
#include "engine/sdl/text_textures.h"

namespace engine {

// Alpha is left out, so a label that fades keeps one texture. The \x1f separators stop the end of
// the text from running into the family name.
std::string TextTextures::key_of(const std::string& text, const TextStyle& style, SDL_Color color) {
  std::string key;
  key.reserve(text.size() + style.family.size() + 32);
  key += text;
  key += '\x1f';
  key += style.family;
  key += '\x1f';
  key += std::to_string(style.pixel_size) + ',' + std::to_string(style.wrap_width) + ',' +
         std::to_string(static_cast<int>(style.align)) + ',' + std::to_string(color.r) + ',' + std::to_string(color.g) +
         ',' + std::to_string(color.b);
  return key;
}

const TextTexture& TextTextures::get(const std::string& text, const TextStyle& style, SDL_Color color) {
  std::string key = key_of(text, style, color);
  auto found = cache_.find(key);
  if (found != cache_.end()) {
    found->second.last_used = frame_;
    return found->second;
  }
  // With a 2 ms budget and a first label that took 5 ms, the next new one gets later_. Nothing is
  // cached for it, so a get in a later frame tries again.
  if (budget_ms_ >= 0 && shaped_ && spent_ms_ >= budget_ms_) return later_;
  return shape(std::move(key), text, style, color);
}

void TextTextures::shape_ahead(const std::string& text, const TextStyle& style, SDL_Color color) {
  std::string key = key_of(text, style, color);
  auto found = cache_.find(key);
  if (found != cache_.end()) {
    found->second.last_used = frame_;
    return;
  }
  if (shaper_) shaper_->request(key, text, style, color);
}

void TextTextures::shape_ahead_on_thread(const std::string& font_root) {
  if (!shaper_) shaper_ = std::make_unique<LabelShaper>(font_root);
}

void TextTextures::keep(TextTexture& entry, SurfacePtr pixels) {
  // The entry stays cached without a texture, so an empty label is not rendered again on each get.
  if (!pixels) return;
  entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, pixels.get()));
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
  }
  entry.width = pixels->w;
  entry.height = pixels->h;
}

TextTexture& TextTextures::shape(std::string key, const std::string& text, const TextStyle& style, SDL_Color color) {
  const Uint64 start = SDL_GetPerformanceCounter();
  // References into an unordered_map survive rehashing, so the one returned holds until end_frame
  // erases the entry.
  TextTexture& entry = cache_[std::move(key)];
  entry.last_used = frame_;
  keep(entry, text_.render(text, style, color));
  shaped_ = true;
  spent_ms_ += static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
               static_cast<double>(SDL_GetPerformanceFrequency());
  return entry;
}

void TextTextures::end_frame() {
  // Labels shaped ahead go up here, a millisecond of them a frame at most.
  const Uint64 start = SDL_GetPerformanceCounter();
  std::string key;
  SurfacePtr pixels;
  while (shaper_ && shaper_->take(key, pixels)) {
    auto [it, added] = cache_.try_emplace(key);
    it->second.last_used = frame_;
    // get may have shaped the same label meanwhile; its texture then stays and these pixels are
    // dropped.
    if (added) keep(it->second, std::move(pixels));
    if (static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
            static_cast<double>(SDL_GetPerformanceFrequency()) >=
        kAheadUploadMs)
      break;
  }
  ++frame_;
  shaped_ = false;
  spent_ms_ = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // An entry last used in frame 10 is still kept when frame_ is 130 and goes at 131.
    if (frame_ - it->second.last_used > kKeepFrames)
      it = cache_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine

namespace engine {

LabelShaper::LabelShaper(std::string font_root)
    : text_(std::move(font_root)), queue_([this](const std::string& key) { shape(key); }) {}

void LabelShaper::request(const std::string& key, const std::string& text, const TextStyle& style, SDL_Color color) {
  {
    std::lock_guard lock(mutex_);
    if (!asked_.try_emplace(key, Request{text, style, color}).second) return;
  }
  queue_.push(key);
}

bool LabelShaper::take(std::string& key, SurfacePtr& pixels) {
  std::lock_guard lock(mutex_);
  if (ready_.empty()) return false;
  key = std::move(ready_.front().first);
  pixels = std::move(ready_.front().second);
  ready_.pop_front();
  // Forgetting the key only now keeps repeated requests out while the pixels wait in ready_.
  asked_.erase(key);
  return true;
}

void LabelShaper::shape(const std::string& key) {
  Request request;
  {
    std::lock_guard lock(mutex_);
    auto it = asked_.find(key);
    if (it == asked_.end()) return;
    // Copied so that rendering runs without the lock, and request and take need not wait for it.
    request = it->second;
  }
  SurfacePtr pixels = text_.render(request.text, request.style, request.color);
  std::lock_guard lock(mutex_);
  ready_.emplace_back(key, std::move(pixels));
}

}  // namespace engine
