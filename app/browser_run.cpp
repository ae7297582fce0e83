// The window run in a web page: the same game and renderer, but the loop
// hands control back to the browser after every frame.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "app/browser_packs.h"
#include "app/browser_page.h"
#include "app/control.h"
#include "app/first_frame.h"
#include "app/game_setup.h"
#include "app/run_modes.h"
#include "app/state_dump.h"
#include "engine/media/audio_system.h"
#include "engine/platform/durable_file.h"
#include "engine/platform/log.h"
#include "engine/platform/memory_files.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/sdl_link_opener.h"
#include "engine/sdl/sdl_window.h"

namespace app {

namespace {

// A tab back from the background (no frames ran meanwhile) resumes where
// it was rather than jumping the game ahead by the time away.
constexpr double kLongestStepSeconds = 0.1;

struct BrowserRun {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ControlSession> control;
  Uint64 last_counter = 0;
  std::uint64_t saves_seen = 0;
  bool quit = false, background = false, paused = false, quit_seen = false;
  int css_width = 0, css_height = 0;
  // Each frame's own time on the main thread, in ms, for the web bench.
  std::vector<float> frame_ms;
};

constexpr std::size_t kFramesKept = 1 << 16;

BrowserRun* g_run = nullptr;

// The canvas fills the page at the device's pixel ratio: follow the page's
// size (resizes, rotation, full screen) before each frame.
void follow_page_size(BrowserRun& run) {
  const PageSize page = page_size();
  if (page.width <= 0 || page.height <= 0) return;
  if (page.width == run.css_width && page.height == run.css_height) return;
  run.css_width = page.width;
  run.css_height = page.height;
  SDL_SetWindowSize(run.window->sdl_window(), page.width, page.height);
}

void browser_frame(void* arg) {
  BrowserRun& run = *static_cast<BrowserRun*>(arg);
  follow_page_size(run);
  const Uint64 now = SDL_GetPerformanceCounter();
  const double real = static_cast<double>(now - run.last_counter) / static_cast<double>(SDL_GetPerformanceFrequency());
  run.last_counter = now;
  run.engine->step(static_cast<float>(std::clamp(real, 0.0, kLongestStepSeconds)));
  if (run.frame_ms.size() < kFramesKept) {
    const Uint64 end = SDL_GetPerformanceCounter();
    run.frame_ms.push_back(static_cast<float>(static_cast<double>(end - now) * 1000.0 /
                                              static_cast<double>(SDL_GetPerformanceFrequency())));
  }
  if (run.background != run.paused) {
    run.paused = run.background;
    run.engine->audio().pause_all(run.paused);
    engine::log().info(run.paused ? "page: hidden, paused" : "page: shown, playing");
  }
  // The frame's saves reach the browser's storage at its end.
  const std::uint64_t saves = engine::durable_write_count();
  if (saves != run.saves_seen) {
    run.saves_seen = saves;
    sync_saved_files();
  }
  // A page has nowhere to quit to: the back key on the menu (or the tab
  // closing) saves everything, and the page stays as it is.
  if ((run.quit || run.engine->quit_requested()) && !run.quit_seen) {
    run.quit_seen = true;
    run.engine->prefs().flush();
    sync_saved_files();
    engine::log().info("page: the game asked to quit; saved, and the page stays open");
  }
}

}  // namespace

int run_browser(const Options& options) {
  // The page fetched the core pack (start-up, menus, fonts) before main.
  if (std::optional<std::string> core = take_fetched_pack("core")) {
    std::string error;
    if (!engine::add_memory_pack(*core, "/", &error))
      engine::log().warning("content: the core pack is damaged: " + error);
  } else {
    engine::log().warning("content: the page fetched no core pack; reading files one by one");
  }
  fetch_missing_files_from_page();
  engine::WindowOptions wo;
  const PageSize page = page_size();
  wo.width = page.width > 0 ? page.width : static_cast<int>(options.size->x);
  wo.height = page.height > 0 ? page.height : static_cast<int>(options.size->y);
  std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::create(wo);
  if (!window) return kNoWindow;

  GameSetup setup = start_game(options, window->output_size(), std::make_unique<engine::MixerAudio>(),
                               std::make_unique<engine::SdlLinkOpener>(engine::log()));
  if (!setup.engine) {
    std::cerr << "lemon-drop-garden: " << setup.error << "\n";
    return kExitBadFlags;
  }
  // Lives as long as the page: the loop below never returns to this frame.
  auto* run = new BrowserRun();
  run->window = std::move(window);
  run->engine = std::move(setup.engine);
  run->css_width = wo.width;
  run->css_height = wo.height;
  engine::Engine& game = *run->engine;
  prepare_sprites(game.world(), game.scenes(), run->window->renderer().sprites());
  game.set_event_source([run](engine::Input& in) { run->window->poll_events(in, run->quit, run->background); });
  game.set_renderer(&run->window->renderer());
  run->control = std::make_unique<ControlSession>(game);
  run->saves_seen = engine::durable_write_count();
  run->last_counter = SDL_GetPerformanceCounter();
  g_run = run;
  page_ready();
  // 0: at the browser's own pace (its display refresh).
  emscripten_set_main_loop_arg(browser_frame, run, 0, 1);
  return 0;
}

}  // namespace app

// The page's control hook: one command line in, its JSON answer line out
// (the same verbs and answers as --control). The answer stays valid until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ldg_control(const char* line) {
  static std::string answer;
  if (!app::g_run) {
    answer = R"({"ok": false, "error": "the game has not started yet"})";
  } else {
    answer = app::json_line(app::g_run->control->handle(line ? line : ""));
  }
  return answer.c_str();
}

// The frames' own times since the last call, as a JSON array of ms (the web
// bench's frame figures), and starts a new count.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ldg_take_frame_times() {
  static std::string answer;
  answer = "[]";
  if (app::g_run) {
    const nlohmann::json times = app::g_run->frame_ms;
    answer = times.dump();
    app::g_run->frame_ms.clear();
  }
  return answer.c_str();
}
#endif
