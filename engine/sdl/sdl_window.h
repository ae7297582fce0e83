#pragma once
// The game's window: resizable, high-density aware, an accelerated renderer
// with vsync (software when that cannot be had), F11 for full screen, and
// its events turned into Input.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/sdl/input_mapper.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/ui/input.h"

namespace engine {

struct WindowOptions {
  std::string title = "Lemon Drop Garden";
  int width = 1280, height = 720;  // window units (points on high-density screens)
  bool fullscreen = false;         // full screen on the desktop's resolution
  bool vsync = true;
  bool software = false;  // skip the accelerated renderer
  std::string font_root = FontLibrary::kDefaultRoot;
};

class SdlWindow {
 public:
  // nullptr (and a warning) when no window can be made, e.g. no video driver.
  static std::unique_ptr<SdlWindow> create(const WindowOptions& options = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* sdl_window() const { return window_; }
  SdlRenderer& renderer() { return *renderer_; }
  bool accelerated() const { return accelerated_; }
  // The video driver and the renderer's name ("x11 opengl"); "?" for what is unknown.
  std::string driver_description() const;
  // The drawable size in pixels.
  Vec2 output_size() const;
  // The window's size in window units (a web page's CSS pixels).
  void resize(int width, int height);
  void toggle_fullscreen();
  bool fullscreen() const;

  // Starts a new input frame (input.begin_frame()), then reads every
  // pending event: pointer, keys, wheel, size. `quit` is set on a quit
  // request; `background` follows the app going away and coming back.
  void poll_events(Input& input, bool& quit, bool& background);

 private:
  SdlWindow() = default;
  void refresh_sizes(Input& input);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  InputMapper mapper_;
  bool accelerated_ = false;
};

}  // namespace engine
