/*
 * Opens a window with an SDL renderer and builds the engine's SdlRenderer on top of it, then feeds
 * SDL's events to the game's input once a frame. The mapper turns events into input using the
 * window and output sizes, so these are refreshed before polling and again whenever an event
 * changes them. The class owns the window and the SDL renderer and holds one use of SDL's video
 * and events.
 */
#include "engine/sdl/sdl_window.h"

#include "engine/platform/log.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowOptions& options) {
  // A mouse click must not also arrive as a finger, and Android's back
  // button should reach the game as a key rather than close the activity.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log().warning(std::string("window: no video: ") + SDL_GetError());
    return nullptr;
  }
  // From here on an early return destroys w, whose destructor gives back the init above; a failed
  // init returns before w exists.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    log().warning(std::string("window: cannot open: ") + SDL_GetError());
    return nullptr;  // the destructor still leaves the video subsystem
  }
  if (!options.software) {
    Uint32 render_flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->sdl_renderer_ = SDL_CreateRenderer(w->window_, -1, render_flags);
    w->accelerated_ = w->sdl_renderer_ != nullptr;
    if (!w->sdl_renderer_) log().info(std::string("window: no accelerated renderer: ") + SDL_GetError());
  }
  // Reached when software was asked for and also when the accelerated renderer failed;
  // accelerated_ stays unset by either.
  if (!w->sdl_renderer_) w->sdl_renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->sdl_renderer_) {
    log().warning(std::string("window: no renderer at all: ") + SDL_GetError());
    return nullptr;
  }
  w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_renderer_, options.font_root);
  return w;
}

SdlWindow::~SdlWindow() {
  // Goes first: it holds textures made by the SDL renderer, which in turn draws into the window.
  renderer_.reset();
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlWindow::output_size() const {
  int w = 0, h = 0;
  if (sdl_renderer_ && SDL_GetRendererOutputSize(sdl_renderer_, &w, &h) == 0) {
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlWindow::fullscreen() const {
  // The desktop flag includes the plain fullscreen bit, so the whole mask is compared, not just
  // tested for nonzero.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::toggle_fullscreen() {
  if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    log().warning(std::string("window: cannot change full screen: ") + SDL_GetError());
  }
}

void SdlWindow::refresh_sizes(Input& input) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 out = output_size();
  // The two sizes differ on high-DPI screens, for example a 1280x720 window with 2560x1440 output
  // pixels.
  mapper_.set_sizes({static_cast<float>(ww), static_cast<float>(wh)}, out);
  // An empty output keeps the last usable screen size.
  if (out.x > 0 && out.y > 0) input.screen_size = out;
}

void SdlWindow::poll_events(Input& input, bool& quit, bool& background) {
  input.begin_frame();
  refresh_sizes(input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    EventEffects fx = mapper_.handle(e, input);
    if (fx.quit) quit = true;
    // Left as the caller had it unless an event reports a change; the last one wins.
    if (fx.background) background = *fx.background;
    if (fx.toggle_fullscreen) {
      toggle_fullscreen();
      // Done at once, so that later events in this same loop are mapped with the new sizes.
      refresh_sizes(input);
    }
    if (fx.resized) refresh_sizes(input);
  }
}

void SdlWindow::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

std::string SdlWindow::driver_description() const {
  SDL_RendererInfo info{};
  if (!sdl_renderer_ || SDL_GetRendererInfo(sdl_renderer_, &info) != 0) info.name = nullptr;
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string(driver ? driver : "?") + " " + (info.name ? info.name : "?");
}

}  // namespace engine
