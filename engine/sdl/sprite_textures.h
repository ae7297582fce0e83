#pragma once
// Sprite pixels for one SDL renderer, loaded on first use from the asset
// catalogue (PNG, or SVG rasterised at the catalogue's size). A scene's
// loading thread can decode its sprites ahead (preload_hook), so their first
// draw only uploads them; textures not drawn for a while (a scene left
// behind) are let go, so a long session does not keep every letter's art.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/sdl_handles.h"

namespace engine {

// Pixels decoded off the main thread and waiting for their upload. Shared by
// the renderer and the loading threads, which may outlive each other. Every
// member may be called from any thread.
class DecodedSprites {
 public:
  // Decodes the sprite now unless it is waiting or uploaded already; other
  // asset kinds and unknown ids are ignored.
  void decode(std::string_view asset_id);
  // The waiting pixels of the sprite (nullptr when none), which now count as uploaded.
  SurfacePtr take(std::string_view sprite_id);
  void released(std::string_view sprite_id);
  // Drops pixels that have waited since before `frame`: their scene never drew them.
  void drop_older_than(long long frame);
  void clear();
  std::size_t waiting() const;

  std::atomic<long long> frame{0};  // the renderer's frame count, stamped on each decode

 private:
  struct Waiting {
    SurfacePtr pixels;
    long long since = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Waiting, std::less<>> waiting_;
  std::set<std::string, std::less<>> uploaded_;
};

class SpriteTextures {
 public:
  // A texture not drawn for this many frames is released.
  static constexpr long long kKeepFrames = 1800;

  explicit SpriteTextures(SDL_Renderer* renderer);

  // nullptr when the sprite is unknown or its file cannot be read (warned
  // once per sprite; later calls are cheap).
  SDL_Texture* get(std::string_view sprite_id);
  // Once per drawn frame: counts frames and releases what went unused.
  void end_frame();
  // Forget everything, e.g. after the catalogue changed.
  void clear();

  // For SceneList::set_preload_hook: decodes each sprite a scene needs on
  // the loading thread. Safe to keep after this is destroyed.
  std::function<void(const std::string&)> preload_hook();
  // Decodes these sprites now on a few threads and returns when all are
  // ready: the first frame of a run then only uploads them.
  void decode_now(const std::vector<std::string>& sprite_ids);

  std::size_t texture_count() const;  // live textures
  std::size_t waiting_count() const { return decoded_->waiting(); }

 private:
  struct Kept {
    TexturePtr texture;  // nullptr: failed before, never retried
    long long last_drawn = 0;
  };
  SurfacePtr load(std::string_view sprite_id);
  void release_unused();

  SDL_Renderer* renderer_;
  std::map<std::string, Kept, std::less<>> textures_;
  long long frame_ = 0;
  std::shared_ptr<DecodedSprites> decoded_ = std::make_shared<DecodedSprites>();
};

// A sprite file as pixels: SVG at width x height (its own size when 0).
SurfacePtr load_image_file(std::string_view file, int width, int height);

}  // namespace engine
