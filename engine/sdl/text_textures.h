#pragma once
// Drawn labels as textures, kept while they are in use: a label is shaped
// once, not every frame. Labels unused for a while are dropped.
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

  TextTextures(SDL_Renderer* renderer, SdlTextRenderer& text) : renderer_(renderer), text_(text) {}

  // The label in `color` (alpha ignored: faded by the caller).
  const TextTexture& get(const std::string& text, const TextStyle& style, SDL_Color color);
  // Ends a frame: drops labels not drawn for kKeepFrames frames.
  void end_frame();
  std::size_t size() const { return cache_.size(); }

 private:
  SDL_Renderer* renderer_;
  SdlTextRenderer& text_;
  std::unordered_map<std::string, TextTexture> cache_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
