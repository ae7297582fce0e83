/*
 * Turns catalogue sprites into SDL textures in two halves. DecodedSprites reads, shrinks and
 * converts pixels on whichever thread asks, with its maps behind one mutex; SpriteTextures puts
 * those pixels on the GPU and stamps each texture with the frame that last used it. Pixels pass
 * from decode() into the waiting map, then through take() or take_any() to a texture, in one go
 * when small and in strips when large. An id in the uploaded set is not decoded again, so a
 * texture that is let go must be reported through released(). end_frame() drives the uploads, the
 * frame count and the sweeps.
 */
#include "engine/sdl/sprite_textures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <thread>

#include <SDL_image.h>

#include "engine/core/asset.h"
#include "engine/core/stoppable_thread.h"
#include "engine/platform/log.h"
#include "engine/sdl/asset_file.h"
#include "engine/sdl/pixel_shape.h"
#include "engine/sdl/surface_ops.h"

namespace engine {

namespace {
// What SDL's renderers (GL, GLES, software) take without converting.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

bool ends_with_svg(std::string_view file) {
  // A shorter name would make size() - 4 wrap around and substr throw.
  if (file.size() < 4) return false;
  std::string tail(file.substr(file.size() - 4));
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".svg";
}

double elapsed_ms(Uint64 since) {
  return static_cast<double>(SDL_GetPerformanceCounter() - since) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

SurfacePtr load_image_file(std::string_view file, int width, int height) {
  // A function-local static runs IMG_Init once, even when several decoding threads arrive here
  // together.
  static const bool started = (IMG_Init(IMG_INIT_PNG), true);
  (void)started;
  SDL_RWops* rw = open_asset_file(file);
  if (!rw) return nullptr;
  // The 1 hands the stream to SDL_image, which closes it whether or not the load succeeds.
  if (!ends_with_svg(file)) return SurfacePtr(IMG_Load_RW(rw, 1));
  if (width <= 0 || height <= 0) return SurfacePtr(IMG_LoadTyped_RW(rw, 1, "SVG"));
  // The sized SVG loader leaves the stream open, unlike the two calls above, hence the explicit
  // close after it.
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
  SDL_RWclose(rw);
  return s;
}

// Halves the picture until the wanted size is reached. 1000x600 at scale 0.3 wants 300x180 and
// goes through 500x300; the next half, 250x150, would be too small, so the max picks 300x180 and
// the loop ends.
SurfacePtr shrink_picture(SurfacePtr pixels, float scale) {
  // Written as !(scale < limit) so that a NaN scale also returns the picture untouched.
  if (!pixels || !(scale < kShrinkBelow) || pixels->format->BytesPerPixel != 4) return pixels;
  const Uint32 format = pixels->format->format;
  const int want_w = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels->w) * scale)));
  const int want_h = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels->h) * scale)));
  // A bilinear step reads two pixels each way, so one of more than a half would skip some.
  while (pixels->w > want_w || pixels->h > want_h) {
    // Rounding the half up keeps a step from going past half, and a side that has already arrived
    // stays at its wanted size while the other goes on shrinking.
    const int w = std::max(want_w, (pixels->w + 1) / 2), h = std::max(want_h, (pixels->h + 1) / 2);
    // In the decoded order of channels: the filter treats each byte alike.
    SurfacePtr smaller(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    if (!smaller || SDL_SoftStretchLinear(pixels.get(), nullptr, smaller.get(), nullptr) != 0) break;
    pixels = std::move(smaller);  // out of memory: the size reached still draws
  }
  return pixels;
}

SurfacePtr DecodedSprites::read(std::string_view sprite_id, std::string* why, float scale) {
  const AssetEntry* entry = AssetStore::instance().entry(sprite_id);
  if (!entry) {
    if (why) *why = "is not in the asset catalogue";
    return nullptr;
  }
  // The catalogue's size matters for SVG alone; other formats come back at the size stored in the
  // file.
  SurfacePtr pixels = load_image_file(entry->file, entry->width, entry->height);
  if (!pixels) {
    if (why) *why = "cannot read " + asset_file_path(entry->file) + ": " + SDL_GetError();
    return nullptr;
  }
  // Shrunk first, so a large picture is converted at its shown size.
  pixels = shrink_picture(std::move(pixels), scale);
  // In the textures' own format, so the upload on the main thread is a plain copy.
  if (pixels->format->format != kTextureFormat) {
    // When the conversion fails the pixels stay in their decoded format, which the upload code
    // copes with because it takes the format from the surface.
    if (SurfacePtr converted{SDL_ConvertSurfaceFormat(pixels.get(), kTextureFormat, 0)}) pixels = std::move(converted);
  }
  // Marked last, since shrinking and converting both make new surfaces and the mark has to be on
  // the one handed out.
  mark_shape(pixels.get());
  return pixels;
}

// Checks the maps, decodes without the lock, then checks again before storing. Two threads may
// therefore decode the same sprite at once; the second check and try_emplace see to it that one
// result is kept.
void DecodedSprites::decode(std::string_view asset_id) {
  const AssetEntry* entry = AssetStore::instance().entry(asset_id);
  if (!entry || entry->kind != "sprite") return;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.count(asset_id) || uploaded_.count(asset_id)) return;
  }
  // Decoded unlocked: the main thread keeps taking other sprites meanwhile.
  std::string why;
  SurfacePtr pixels = read(asset_id, &why, shown_scale());
  std::lock_guard lock(mutex_);
  if (!pixels) {
    failed_.insert_or_assign(std::string(asset_id), why);
    return;
  }
  // A sprite that reads now loses the reason left by an earlier failed try.
  failed_.erase(std::string(asset_id));
  // The sprite may have been taken by the drawing side during the decode; storing it now would
  // upload it a second time.
  if (uploaded_.count(asset_id)) return;
  waiting_.try_emplace(std::string(asset_id), Waiting{std::move(pixels), next_order_++});
}

// The id is entered as uploaded even when nothing was waiting, so a decode still running drops its
// result. A caller that then leaves the decoding to a worker must call released() first.
SurfacePtr DecodedSprites::take(std::string_view sprite_id) {
  std::lock_guard lock(mutex_);
  uploaded_.emplace(sprite_id);
  auto it = waiting_.find(sprite_id);
  if (it == waiting_.end()) return nullptr;
  SurfacePtr pixels = std::move(it->second.pixels);
  waiting_.erase(it);
  return pixels;
}

std::pair<std::string, SurfacePtr> DecodedSprites::take_any() {
  std::lock_guard lock(mutex_);
  // The map is sorted by id, so the oldest entry is found by its order number. Those numbers may
  // have gaps but keep rising.
  auto oldest = std::min_element(waiting_.begin(), waiting_.end(),
                                 [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
  if (oldest == waiting_.end()) return {};
  std::pair<std::string, SurfacePtr> out{oldest->first, std::move(oldest->second.pixels)};
  uploaded_.insert(oldest->first);
  waiting_.erase(oldest);
  return out;
}

std::string DecodedSprites::failure(std::string_view sprite_id) const {
  std::lock_guard lock(mutex_);
  auto it = failed_.find(sprite_id);
  return it == failed_.end() ? std::string{} : it->second;
}

// Makes the sprite eligible for decode() again; without this a released texture could not be
// decoded ahead a second time.
void DecodedSprites::released(std::string_view sprite_id) {
  std::lock_guard lock(mutex_);
  if (auto it = uploaded_.find(sprite_id); it != uploaded_.end()) uploaded_.erase(it);
}

void DecodedSprites::clear() {
  std::lock_guard lock(mutex_);
  waiting_.clear();
  uploaded_.clear();
  failed_.clear();
}

std::size_t DecodedSprites::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void DecodedSprites::decode_all(const std::vector<std::string>& sprite_ids) {
  // hardware_concurrency() may return 0, which the clamp turns into 1. Three sprites on a 12-core
  // machine get 3 threads, twenty get 8, and an empty list none.
  const std::size_t threads =
      std::min<std::size_t>(sprite_ids.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::atomic<std::size_t> next{0};
  std::vector<StoppableThread> workers;
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      // The shared counter gives each index to exactly one thread, so a slow picture holds up one
      // worker while the others carry on.
      for (std::size_t i = next++; i < sprite_ids.size(); i = next++) decode(sprite_ids[i]);
    });
  }
}

// Empties this object under its own lock, then fills `to` under the other. The two locks are never
// held together, so opposite hand-overs cannot deadlock.
void DecodedSprites::hand_over(DecodedSprites& to) {
  if (&to == this) return;
  std::vector<std::pair<std::string, Waiting>> waiting;
  std::map<std::string, std::string, std::less<>> failed;
  {
    std::lock_guard lock(mutex_);
    for (auto& entry : waiting_) waiting.emplace_back(entry.first, std::move(entry.second));
    waiting_.clear();
    failed.swap(failed_);
  }
  std::sort(waiting.begin(), waiting.end(),
            [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
  std::lock_guard lock(to.mutex_);
  for (auto& [id, w] : waiting) {
    if (to.uploaded_.count(id)) continue;
    to.failed_.erase(id);
    // Order numbers are dealt afresh because each object counts on its own: entries 5 and 9 from
    // here become 3 and 4 when `to` is at 3.
    to.waiting_.insert_or_assign(id, Waiting{std::move(w.pixels), to.next_order_++});
  }
  // A failure is dropped when `to` has the pixels or the texture, so an old reason does not stand
  // beside a good picture.
  for (auto& [id, why] : failed)
    if (!to.waiting_.count(id) && !to.uploaded_.count(id)) to.failed_.insert_or_assign(id, why);
}

// The smaller ratio wins. A 1280x720 output against a 2560x1600 cooked screen gives min(0.5, 0.45)
// = 0.45. A missing or zero size on either side means no shrinking.
float DecodedSprites::scale_for(int output_w, int output_h, int cooked_w, int cooked_h) {
  if (cooked_w <= 0 || cooked_h <= 0 || output_w <= 0 || output_h <= 0) return 1;
  const float scale = std::min(static_cast<float>(output_w) / static_cast<float>(cooked_w),
                               static_cast<float>(output_h) / static_cast<float>(cooked_h));
  return std::min(1.0f, scale);
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

// Looks from the cheapest source to the dearest: kept texture, strips in progress, large pictures
// queued, decoded pixels, known failures, and last a fresh decode. Runs on the thread that owns
// the renderer, as it may create textures.
SDL_Texture* SpriteTextures::get(std::string_view sprite_id) {
  // Remembered failures are found here too, with a null texture, which is what makes later calls
  // for them cheap.
  if (auto it = textures_.find(sprite_id); it != textures_.end()) {
    it->second.last_drawn = frame_;
    return it->second.texture.get();
  }
  if (partial_ && partial_->id == sprite_id) {
    // In a window its strips keep going up behind the frames; elsewhere the rest goes up at once.
    if (!decode_on_draw_) return nullptr;
    // Finishing the strips puts an entry into textures_ even if the upload fails, so the call
    // below returns from the first lookup.
    upload_strip(true);
    return get(sprite_id);
  }
  // These pixels have already left decoded_, so without this check the sprite would look missing
  // and be decoded again.
  if (!decode_on_draw_) {
    auto wanted = std::find_if(wanted_.begin(), wanted_.end(), [&](const auto& w) { return w.first == sprite_id; });
    if (wanted != wanted_.end()) return nullptr;
  }
  if (SurfacePtr pixels = decoded_->take(sprite_id)) {
    // A large picture at once would stall the frame: it goes up first among
    // the uploads behind the frames and shows when whole.
    if (!decode_on_draw_ && pixels->w * pixels->h > kStripPixels) {
      wanted_.emplace_back(std::string(sprite_id), std::move(pixels));
      return nullptr;
    }
    return upload(std::string(sprite_id), std::move(pixels));
  }
  if (!AssetStore::instance().entry(sprite_id)) {
    remember_failure(sprite_id, "is not in the asset catalogue");
    return nullptr;
  }
  if (std::string why = decoded_->failure(sprite_id); !why.empty()) {
    remember_failure(sprite_id, why);
    return nullptr;
  }
  if (!decode_on_draw_) {
    // Otherwise the worker's decode() would find the id among the uploaded ones and return without
    // doing anything.
    decoded_->released(sprite_id);  // take() above counted it as uploaded
    worker_.push(sprite_id);
    return nullptr;
  }
  std::string why;
  SurfacePtr pixels = DecodedSprites::read(sprite_id, &why, decoded_->shown_scale());
  if (!pixels) {
    remember_failure(sprite_id, why);
    return nullptr;
  }
  return upload(std::string(sprite_id), std::move(pixels));
}

// The surface is kept alive until keep() has copied its shape out of it.
SDL_Texture* SpriteTextures::upload(const std::string& sprite_id, SurfacePtr pixels) {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, pixels.get()));
  return keep(sprite_id, std::move(texture), pixels.get());
}

// Stores the entry even when the texture is null, so a sprite the GPU refuses is warned about once
// and not tried each frame. The current frame counts as its last use, which gives a sprite
// uploaded ahead its full time before a sweep.
SDL_Texture* SpriteTextures::keep(const std::string& sprite_id, TexturePtr texture, SDL_Surface* pixels) {
  if (texture) {
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  } else {
    log().warning("sprite '" + sprite_id + "': cannot make a texture: " + SDL_GetError());
  }
  SDL_Texture* raw = texture.get();
  // Held on the heap so that the address given to the texture stays the same when the Kept entry
  // is moved into the map.
  auto shape = std::make_unique<PixelShape>(marked_shape(pixels));
  attach_shape(raw, shape.get());
  textures_.insert_or_assign(sprite_id, Kept{std::move(texture), frame_, std::move(shape)});
  return raw;
}

// Needs partial_ to be set. The result is also true when a strip fails and the whole picture was
// sent instead; in both cases partial_ is empty afterwards.
bool SpriteTextures::upload_strip(bool all_of_it) {
  Partial& p = *partial_;
  const int w = p.pixels->w, h = p.pixels->h;
  // A picture 1920 wide gets 131072 / 1920 = 68 rows a strip, so 1080 rows take 16 strips, the
  // last of 60. One wider than the limit still advances a row at a time.
  const int rows = all_of_it ? h - p.next_row : std::max(1, kStripPixels / std::max(1, w));
  const SDL_Rect strip{0, p.next_row, w, std::min(rows, h - p.next_row)};
  const auto* from =
      static_cast<const Uint8*>(p.pixels->pixels) + static_cast<std::ptrdiff_t>(p.next_row) * p.pixels->pitch;
  if (SDL_UpdateTexture(p.texture.get(), &strip, from, p.pixels->pitch) != 0) {
    // `p` refers into partial_, so the reset has to come after its last use.
    upload(p.id, std::move(p.pixels));  // the whole way instead
    partial_.reset();
    return true;
  }
  p.next_row += strip.h;
  if (p.next_row < h) return false;
  keep(p.id, std::move(p.texture), p.pixels.get());
  partial_.reset();
  return true;
}

void SpriteTextures::remember_failure(std::string_view sprite_id, const std::string& why) {
  log().warning("sprite '" + std::string(sprite_id) + "' " + why);
  // The null texture marks the failure, and it lasts until clear() since the sweeps pass over it.
  textures_.emplace(std::string(sprite_id), Kept{nullptr, frame_, nullptr});
}

// Negative sizes count as zero. With a zero size follow_output_size() returns early, so the scale
// is put back to 1 here.
void SpriteTextures::set_cooked_screen(int width, int height) {
  cooked_w_ = std::max(0, width);
  cooked_h_ = std::max(0, height);
  if (cooked_w_ == 0 || cooked_h_ == 0) decoded_->set_shown_scale(1);
  follow_output_size();
}

void SpriteTextures::follow_output_size() {
  if (cooked_w_ == 0 || cooked_h_ == 0) return;
  int w = 0, h = 0;
  // A failed query or an empty output leaves the last scale in force.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  decoded_->set_shown_scale(DecodedSprites::scale_for(w, h, cooked_w_, cooked_h_));
}

void SpriteTextures::end_frame() {
  follow_output_size();
  upload_some();
  ++frame_;
  // A sweep now and then is enough: memory, not time, is what it saves.
  if (frame_ % 120 == 0) release_unused(frame_ - kKeepFrames);
  if (frame_ == sweep_at_) release_unused(frame_ - 1);
}

// One pass is one step: a strip, a small picture, or setting up a large one. The clock is read
// between steps, so a step under way may run over the budget.
void SpriteTextures::upload_some() {
  const Uint64 start = SDL_GetPerformanceCounter();
  for (bool first = true; first || elapsed_ms(start) < upload_budget_ms_; first = false) {
    // There is a single partial slot, so it must be finished before another large picture can
    // start.
    if (partial_) {
      upload_strip(false);
      continue;
    }
    std::pair<std::string, SurfacePtr> next;
    if (!wanted_.empty()) {
      next = std::move(wanted_.front());
      wanted_.pop_front();
    } else {
      next = decoded_->take_any();
    }
    auto& [id, pixels] = next;
    if (id.empty()) return;
    // A queued picture may have got its texture in the meantime, for instance if decode_on_draw
    // was switched on; the spare pixels are dropped.
    if (textures_.count(id)) continue;
    if (pixels->w * pixels->h <= kStripPixels) {
      upload(id, std::move(pixels));
      continue;
    }
    // Created in the surface's own format because the strips are copied in as raw bytes.
    TexturePtr texture(
        SDL_CreateTexture(renderer_, pixels->format->format, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h));
    if (!texture) {
      upload(id, std::move(pixels));
      continue;
    }
    partial_ = std::make_unique<Partial>(Partial{id, std::move(pixels), std::move(texture), 0});
  }
}

// Called at frame 10, the sweep comes when the count reaches 12 and releases what was last drawn
// in frame 10 or before. What the new scene drew in frame 11 stays even if it is not listed.
void SpriteTextures::keep_for_scene(const std::vector<std::string>& asset_ids) {
  scene_sprites_.clear();
  scene_sprites_.insert(asset_ids.begin(), asset_ids.end());
  sweep_at_ = frame_ + 2;
}

void SpriteTextures::release_unused(long long before) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A failed sprite stays remembered, so it is warned about only once.
    if (it->second.texture && it->second.last_drawn < before && !scene_sprites_.count(it->first)) {
      // Reported before the erase, while the key is still there to read.
      decoded_->released(it->first);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Failures are forgotten too, so a broken sprite is tried and warned about again. The scene's
// list, the frame count and the shrinking scale stay.
void SpriteTextures::clear() {
  partial_.reset();
  wanted_.clear();
  textures_.clear();
  decoded_->clear();
}

std::size_t SpriteTextures::texture_count() const {
  std::size_t n = 0;
  // Remembered failures have entries without a texture and are not counted.
  for (const auto& [id, kept] : textures_) n += kept.texture != nullptr;
  return n;
}

void SpriteTextures::decode_now(const std::vector<std::string>& sprite_ids) {
  if (!decode_now_on_threads_) {
    for (const std::string& id : sprite_ids) decoded_->decode(id);
    return;
  }
  decoded_->decode_all(sprite_ids);
}

void SpriteTextures::decode_soon(const std::vector<std::string>& sprite_ids) {
  for (const std::string& id : sprite_ids) worker_.push(id);
}

std::function<void(const std::string&)> SpriteTextures::preload_hook() {
  // Captures the shared pointer and not `this`, so the decoded store lives as long as any copy of
  // the hook.
  return [decoded = decoded_](const std::string& asset_id) { decoded->decode(asset_id); };
}

}  // namespace engine
