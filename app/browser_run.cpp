// The window run in a web page: the same game, renderer and window loop, but
// the browser calls each frame and the loop hands control back after it.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <vector>

#include "app/browser_packs.h"
#include "app/browser_page.h"
#include "app/control.h"
#include "app/first_frame.h"
#include "app/frame_timing.h"
#include "app/game_setup.h"
#include "app/run_modes.h"
#include "app/state_dump.h"
#include "engine/core/world.h"
#include "engine/platform/durable_file.h"
#include "engine/platform/log.h"
#include "engine/platform/memory_files.h"
#include "engine/scene/scene_list.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/sdl_link_opener.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sdl/sprite_textures.h"
#include "engine/sdl/window_loop.h"
#include "game/state/game_state.h"
#include "game/state/preference_keys.h"

namespace app {

namespace {

// The parts of a frame a long one is split into: the world's phases, each
// ending with the hooks the game added to it.
constexpr std::array<std::pair<engine::FramePhase, const char*>, 8> kFrameParts{{
    {engine::FramePhase::Events, "events"},
    {engine::FramePhase::Pointer, "fixed+pointer"},
    {engine::FramePhase::Update, "update"},
    {engine::FramePhase::Timers, "timers"},
    {engine::FramePhase::LateUpdate, "tweens+late"},
    {engine::FramePhase::Render, "draw"},
    {engine::FramePhase::EndOfFrame, "end"},
    {engine::FramePhase::SceneSwitch, "switch"},
}};

struct BrowserRun {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ControlSession> control;
  std::unique_ptr<engine::WindowLoop> loop;
  std::uint64_t saves_seen = 0;
  int css_width = 0, css_height = 0;
  int language = -1;     // the saved language the page was told of
  int letter = 0;        // the letter chosen last
  bool reading = false;  // a scene's loading thread is at work (frames every other display frame)
  double step_start_ms = 0;
  // Each frame's own time on the main thread, in ms, for the web bench.
  std::vector<float> frame_ms;
  // What the frame began with, to say what a long one did.
  std::string step_scene;
  std::size_t step_textures = 0, step_labels = 0, step_waiting = 0;
  std::vector<nlohmann::json> long_frames;
  // When each part of the frame ended (ms), marked by a hook at the end of its phase.
  std::array<double, kFrameParts.size()> part_end_ms{};
};

// A frame that took longer than this is described for the web bench.
constexpr double kLongFrameMs = 33;
constexpr std::size_t kLongFramesKept = 256;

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
  run.window->resize(page.width, page.height);
}

// The page's own screens speak the language the child chose in the game.
void tell_language_changes(BrowserRun& run) {
  const engine::Preferences& prefs = run.engine->prefs();
  const char* key = game::PreferenceKeys::kLanguage;
  const int language = prefs.has_key(key) ? prefs.get_int(key) : 0;
  if (language == run.language) return;
  run.language = language;
  tell_page_language(language);
}

// While a loading thread reads a scene, the loading panel is drawn every
// other display frame: each frame drawn also costs the browser's compositor
// and GPU process, which share the device's cores with that thread. Its
// pictures' uploads, once read, go at the full rate again.
void follow_loading(BrowserRun& run) {
  const std::shared_ptr<engine::SceneLoad> load = run.engine->scenes().pending();
  const bool reading = load && !load->read_finished();
  if (reading == run.reading) return;
  run.reading = reading;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, reading ? 2 : 1);
}

// How long each part of the frame took, in ms ("after": the rest of the step).
nlohmann::json frame_parts(const BrowserRun& run) {
  nlohmann::json parts = nlohmann::json::object();
  double from = run.step_start_ms;
  for (std::size_t i = 0; i < kFrameParts.size(); ++i) {
    const double end = std::max(from, run.part_end_ms[i]);
    parts[kFrameParts[i].second] = end - from;
    from = end;
  }
  parts["after"] = std::max(0.0, monotonic_ms() - from);
  return parts;
}

// Marks the end of each part of every frame (after the engine's own hooks,
// added before these).
void mark_frame_parts(BrowserRun& run) {
  for (std::size_t i = 0; i < kFrameParts.size(); ++i)
    run.engine->world().add_hook(kFrameParts[i].first, [&run, i] { run.part_end_ms[i] = monotonic_ms(); });
}

engine::WindowLoopHooks page_hooks(BrowserRun& run) {
  engine::WindowLoopHooks hooks;
  hooks.before_frame = [&run] {
    follow_page_size(run);
    return true;
  };
  hooks.before_step = [&run](long long) {
    engine::SdlRenderer& drawing = run.window->renderer();
    run.step_scene = run.engine->scenes().active_name();
    run.step_textures = drawing.sprites().texture_count();
    run.step_waiting = drawing.sprites().waiting_count();
    run.step_labels = drawing.labels().size();
    run.part_end_ms.fill(0);
    run.step_start_ms = monotonic_ms();
  };
  hooks.after_step = [&run](long long frame) {
    const double ms = monotonic_ms() - run.step_start_ms;
    if (run.frame_ms.size() < kFramesKept) run.frame_ms.push_back(static_cast<float>(ms));
    if (ms > kLongFrameMs && run.long_frames.size() < kLongFramesKept) {
      // Enough to tell an activation, an upload or a panel's labels apart.
      engine::SdlRenderer& drawing = run.window->renderer();
      run.long_frames.push_back({{"frame", frame},
                                 {"ms", ms},
                                 {"scene", run.step_scene},
                                 {"now_scene", run.engine->scenes().active_name()},
                                 {"textures", {run.step_textures, drawing.sprites().texture_count()}},
                                 {"waiting", {run.step_waiting, drawing.sprites().waiting_count()}},
                                 {"labels", {run.step_labels, drawing.labels().size()}},
                                 {"parts_ms", frame_parts(run)}});
    }
    // The frame's saves (a quit's and a hidden page's too) reach the
    // browser's storage at its end.
    const std::uint64_t saves = engine::durable_write_count();
    if (saves != run.saves_seen) {
      run.saves_seen = saves;
      sync_saved_files();
    }
    tell_language_changes(run);
    follow_loading(run);
    // A letter's button pressed: its content is fetched while the button
    // bounces and the loading panel comes up.
    if (const game::GameState* state = game::GameState::instance.get()) {
      if (state->selected_letter != run.letter && state->selected_letter > 0) prefetch_letter(state->selected_letter);
      run.letter = state->selected_letter;
    }
  };
  return hooks;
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
  // Lives as long as the page: the loop is handed to the browser below.
  auto* run = new BrowserRun();
  run->window = std::move(window);
  run->engine = std::move(setup.engine);
  run->css_width = wo.width;
  run->css_height = wo.height;
  engine::Engine& game = *run->engine;
  prepare_window_drawing(run->window->renderer());
  engine::SpriteTextures& sprites = run->window->renderer().sprites();
  // The page does not wait for its thread workers before the program starts
  // (they load beside it): the first screen's pictures are decoded here.
  sprites.set_decode_now_on_threads(false);
  prepare_sprites(game.world(), game.scenes(), sprites);
  game.set_renderer(&run->window->renderer());
  run->control = std::make_unique<ControlSession>(game);
  run->saves_seen = engine::durable_write_count();
  mark_frame_parts(*run);
  run->loop =
      std::make_unique<engine::WindowLoop>(*run->window, game, page_hooks(*run), std::nullopt, engine::Pacing::ByHost);
  g_run = run;
  page_ready();
  run->loop->hand_to_browser();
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

// The frames over 33 ms since the last call, each with its scene (before and
// after: an activation) and its textures, waiting pictures and labels
// (before and after: uploads and shaping), as a JSON array.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ldg_take_long_frames() {
  static std::string answer;
  answer = "[]";
  if (app::g_run) {
    const nlohmann::json frames = app::g_run->long_frames;
    answer = frames.dump();
    app::g_run->long_frames.clear();
  }
  return answer.c_str();
}
#endif
