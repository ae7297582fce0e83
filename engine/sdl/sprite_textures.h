#pragma once
// Sprite pixels for one SDL renderer, from the asset catalogue (PNG, or SVG
// rasterised at the catalogue's size). A scene's loading thread decodes its
// sprites ahead (preload_hook) and their uploads are spread over the frames
// before the scene shows (a few milliseconds of them a frame). A sprite still
// missing at draw time is decoded on a worker thread and drawn once it is
// ready, and a large one decoded but not yet up goes up first, in strips,
// and shows when whole; unless decode_on_draw is set (screenshots, tools). Textures of the
// active scene stay; others not drawn for a while (a scene left behind) are
// let go, so a long session does not keep every letter's art.
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/decode_queue.h"
#include "engine/sdl/pixel_shape.h"
#include "engine/sdl/sdl_handles.h"

namespace engine {

// Pixels decoded off the main thread and waiting for their upload. Shared by
// the renderer and the loading threads, which may outlive each other. Every
// member may be called from any thread.
class DecodedSprites {
 public:
  // Decodes the sprite now unless it is waiting or uploaded already; other
  // asset kinds and unknown ids are ignored. A sprite that cannot be read is
  // remembered with the reason.
  void decode(std::string_view asset_id);
  // The waiting pixels of the sprite (nullptr when none), which now count as uploaded.
  SurfacePtr take(std::string_view sprite_id);
  // The longest-waiting sprite's id and pixels; empty id when none waits.
  std::pair<std::string, SurfacePtr> take_any();
  // Why the sprite could not be decoded; empty when it could (or was not tried).
  std::string failure(std::string_view sprite_id) const;
  void released(std::string_view sprite_id);
  void clear();
  std::size_t waiting() const;
  // Decodes these sprites on a few threads and returns when all are done.
  void decode_all(const std::vector<std::string>& sprite_ids);
  // Moves every waiting sprite (oldest first) and every failure into `to`,
  // e.g. those decoded before the renderer that draws them existed.
  void hand_over(DecodedSprites& to);

  // Decodes the file of this catalogue entry as the textures want it,
  // shrunk by `scale` (see shrink_picture).
  static SurfacePtr read(std::string_view sprite_id, std::string* why, float scale = 1);

  // The scale decode() shrinks pictures by (1: as cooked).
  void set_shown_scale(float scale) { scale_.store(scale); }
  float shown_scale() const { return scale_.load(); }
  // The scale for an output of this many pixels showing pictures cooked for
  // the given screen: its share of that screen, never more than 1.
  static float scale_for(int output_w, int output_h, int cooked_w, int cooked_h);

 private:
  struct Waiting {
    SurfacePtr pixels;
    unsigned long long order = 0;
  };
  std::atomic<float> scale_{1};
  mutable std::mutex mutex_;
  unsigned long long next_order_ = 0;
  std::map<std::string, Waiting, std::less<>> waiting_;
  std::set<std::string, std::less<>> uploaded_;
  std::map<std::string, std::string, std::less<>> failed_;
};

class SpriteTextures {
 public:
  // A texture not drawn for this many frames is released, unless the active scene uses it.
  static constexpr long long kKeepFrames = 1800;
  // Uploads of pixels decoded ahead stop for the frame once they took this long.
  static constexpr double kUploadBudgetMs = 2.0;
  // Pictures decoded ahead go up in strips of about this many pixels, so
  // one full-screen background does not fill a frame by itself.
  static constexpr int kStripPixels = 128 * 1024;

  explicit SpriteTextures(SDL_Renderer* renderer);

  // nullptr when the sprite is unknown or its file cannot be read (warned
  // once per sprite; later calls are cheap), and while it is being decoded.
  SDL_Texture* get(std::string_view sprite_id);
  // Once per drawn frame: uploads some of what was decoded ahead, counts
  // frames and releases what went unused.
  void end_frame();
  // Forget everything, e.g. after the catalogue changed.
  void clear();

  // On (the default): a sprite missing at draw time is decoded there and
  // then, so the frame shows it. Off: it is decoded on a worker and appears
  // in a later frame; the main thread never waits for a file, nor puts a
  // large picture on the GPU whole.
  void set_decode_on_draw(bool on) { decode_on_draw_ = on; }
  // Pictures are cooked for the widest screen the game is made for; a
  // smaller output shows them smaller, and keeping every cooked pixel costs
  // memory and upload time for nothing. Given that screen's size, pictures
  // decoded from now on are shrunk to the output's share of it (never
  // enlarged). The output is looked at each frame: a window made larger gets
  // larger pictures from its next decodes on. Zero size: kept as cooked.
  void set_cooked_screen(int width, int height);
  // Milliseconds of uploads a frame (kUploadBudgetMs unless changed); each
  // frame makes at least one step, a strip or a small picture.
  void set_upload_budget_ms(double ms) { upload_budget_ms_ = ms; }
  // The sprites the active scene may show: kept however long they go undrawn.
  // Two frames later the textures of the scene left behind (not among them,
  // not drawn since) are released.
  void keep_for_scene(const std::vector<std::string>& asset_ids);

  // For SceneList::add_preload_hook: decodes each sprite a scene needs on
  // the loading thread. Safe to keep after this is destroyed.
  std::function<void(const std::string&)> preload_hook();
  // Decodes these sprites now on a few threads and returns when all are
  // ready: the first frame of a run then only uploads them.
  void decode_now(const std::vector<std::string>& sprite_ids);
  // Takes what `early` decoded (see DecodedSprites::hand_over); the first
  // frame only uploads it.
  void take_decoded(DecodedSprites& early) { early.hand_over(*decoded_); }
  // The scale pictures decoded now are shrunk by.
  float shown_scale() const { return decoded_->shown_scale(); }
  // Off: decode_now decodes on the calling thread alone. A web page starts
  // a thread only once a worker has told it it is ready, which it hears
  // only between frames, so a page that does not wait for its workers
  // before the program starts must not wait for a thread while starting.
  void set_decode_now_on_threads(bool on) { decode_now_on_threads_ = on; }
  // Queues these sprites for the worker thread and returns at once.
  void decode_soon(const std::vector<std::string>& sprite_ids);
  // Blocks until the worker has decoded every sprite asked for at draw time (tests).
  void wait_for_decodes() const { worker_.wait_idle(); }

  std::size_t texture_count() const;  // live textures
  // Decoded sprites not yet (wholly) on the GPU.
  std::size_t waiting_count() const { return decoded_->waiting() + wanted_.size() + (partial_ ? 1 : 0); }
  // Decoded sprites not yet on the GPU, and sprites the worker still decodes.
  std::size_t not_ready_count() const { return waiting_count() + worker_.pending(); }

 private:
  struct Kept {
    TexturePtr texture;  // nullptr: failed before, never retried
    long long last_drawn = 0;
    std::unique_ptr<PixelShape> shape;  // the texture points at it
  };
  // A texture being filled strip by strip; not drawn until it is whole.
  struct Partial {
    std::string id;
    SurfacePtr pixels;
    TexturePtr texture;
    int next_row = 0;
  };
  SDL_Texture* upload(const std::string& sprite_id, SurfacePtr pixels);
  SDL_Texture* keep(const std::string& sprite_id, TexturePtr texture, SDL_Surface* pixels);
  // Uploads the next strip; true when the texture is whole and kept.
  bool upload_strip(bool all_of_it);
  void remember_failure(std::string_view sprite_id, const std::string& why);
  void upload_some();
  void follow_output_size();
  // Releases textures not drawn since `before` that the active scene does not use.
  void release_unused(long long before);

  SDL_Renderer* renderer_;
  std::map<std::string, Kept, std::less<>> textures_;
  std::set<std::string, std::less<>> scene_sprites_;
  std::unique_ptr<Partial> partial_;
  // Large pictures drawn before they went up: uploaded before any other.
  std::deque<std::pair<std::string, SurfacePtr>> wanted_;
  long long frame_ = 0;
  long long sweep_at_ = -1;
  bool decode_on_draw_ = true;
  double upload_budget_ms_ = kUploadBudgetMs;
  int cooked_w_ = 0, cooked_h_ = 0;
  bool decode_now_on_threads_ = true;
  std::shared_ptr<DecodedSprites> decoded_ = std::make_shared<DecodedSprites>();
  DecodeQueue worker_{[decoded = decoded_](const std::string& id) { decoded->decode(id); }};
};

// A sprite file as pixels: SVG at width x height (its own size when 0).
SurfacePtr load_image_file(std::string_view file, int width, int height);

// Below this scale a picture is shrunk; above it, kept as it is.
inline constexpr float kShrinkBelow = 0.9f;
// The picture (four bytes a pixel, in any order of channels) `scale` times
// its size (at least a pixel a side), in its own format, filtered in steps
// of at most a half so no pixel is skipped; the same surface when `scale` is
// kShrinkBelow or more or its pixels are not four bytes. Its shape is not marked.
SurfacePtr shrink_picture(SurfacePtr pixels, float scale);

}  // namespace engine
