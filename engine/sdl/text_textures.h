#pragma once
// Drawn labels as textures, kept while they are in use: a label is shaped
// once, not every frame. Labels unused for a while are dropped. Shaping new
// labels can be held to a few milliseconds a frame (windows do it; a
// screenshot draws every label): a panel that opens with twenty labels then
// shows the last of them a frame or two later rather than stall the frame
// that opens it.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/sdl/decode_queue.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_text_renderer.h"

namespace engine {

// Labels shaped on a thread of their own, with fonts of their own (faces are
// opened and closed one at a time: FontLibrary). Make and destroy it on the
// thread that draws.
class LabelShaper {
 public:
  explicit LabelShaper(std::string font_root);
  // Queued once per key, until its pixels are taken.
  void request(const std::string& key, const std::string& text, const TextStyle& style, SDL_Color color);
  // The oldest shaped label (pixels null: nothing to draw); false when none is ready.
  bool take(std::string& key, SurfacePtr& pixels);
  // Blocks until everything asked for is shaped (tests).
  void wait_idle() const { queue_.wait_idle(); }

 private:
  struct Request {
    std::string text;
    TextStyle style;
    SDL_Color color;
  };
  void shape(const std::string& key);

  SdlTextRenderer text_;
  std::mutex mutex_;
  std::map<std::string, Request, std::less<>> asked_;  // queued or being shaped
  std::deque<std::pair<std::string, SurfacePtr>> ready_;
  DecodeQueue queue_;  // last: joined before the rest goes
};

struct TextTexture {
  TexturePtr texture;  // nullptr: nothing to draw (empty label, missing font)
  int width = 0, height = 0;
  std::uint64_t last_used = 0;
};

class TextTextures {
 public:
  static constexpr std::uint64_t kKeepFrames = 120;
  // What a window allows a frame for shaping new labels.
  static constexpr double kNewLabelBudgetMs = 2.0;
  // What a frame's end allows for putting up labels shaped ahead (at least one).
  static constexpr double kAheadUploadMs = 1.0;

  TextTextures(SDL_Renderer* renderer, SdlTextRenderer& text) : renderer_(renderer), text_(text) {}

  // The label in `color` (alpha ignored: faded by the caller). One with no
  // texture when it is new and this frame's shaping budget is spent: it is
  // shaped in a later frame. The first new label of a frame is always shaped.
  const TextTexture& get(const std::string& text, const TextStyle& style, SDL_Color color);
  // A label likely to be drawn soon: kept as if drawn when it is known;
  // otherwise, with a shaping thread, shaped there and put up at a frame's
  // end. Without one, nothing.
  void shape_ahead(const std::string& text, const TextStyle& style, SDL_Color color);
  // Starts the thread that shape_ahead shapes on, with fonts from `font_root`.
  void shape_ahead_on_thread(const std::string& font_root);
  // Blocks until the thread has shaped all it was asked for (tests).
  void wait_for_shaping() const {
    if (shaper_) shaper_->wait_idle();
  }
  // Milliseconds of shaping new labels a frame; negative (the default): no limit.
  void set_new_label_budget_ms(double ms) { budget_ms_ = ms; }
  // Ends a frame: drops labels not drawn for kKeepFrames frames.
  void end_frame();
  std::size_t size() const { return cache_.size(); }

 private:
  SDL_Renderer* renderer_;
  SdlTextRenderer& text_;
  std::unordered_map<std::string, TextTexture> cache_;
  std::uint64_t frame_ = 0;
  double budget_ms_ = -1;
  double spent_ms_ = 0;  // shaping new labels this frame
  bool shaped_ = false;  // a new label was shaped this frame
  TextTexture later_;    // what a label waiting for a later frame draws: nothing
  std::unique_ptr<LabelShaper> shaper_;

  static std::string key_of(const std::string& text, const TextStyle& style, SDL_Color color);
  TextTexture& shape(std::string key, const std::string& text, const TextStyle& style, SDL_Color color);
  void keep(TextTexture& entry, SurfacePtr pixels);
};

}  // namespace engine
