#pragma once
// Drawn labels as textures, kept while they are in use: a label is shaped
// once, not every frame. Labels unused for a while are dropped. Shaping new
// labels can be held to a few milliseconds a frame (windows do it; a
// screenshot draws every label): a panel that opens with twenty labels then
// shows the last of them a frame or two later rather than stall the frame
// that opens it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_text_renderer.h"

namespace engine {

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

  TextTextures(SDL_Renderer* renderer, SdlTextRenderer& text) : renderer_(renderer), text_(text) {}

  // The label in `color` (alpha ignored: faded by the caller). One with no
  // texture when it is new and this frame's shaping budget is spent: it is
  // shaped in a later frame. The first new label of a frame is always shaped.
  const TextTexture& get(const std::string& text, const TextStyle& style, SDL_Color color);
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
};

}  // namespace engine
