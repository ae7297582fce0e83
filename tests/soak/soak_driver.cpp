#include "tests/soak/soak_driver.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <utility>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/media/audio_system.h"
#include "engine/scene/content_error.h"
#include "engine/scene/scene_list.h"
#include "game/state/game_state.h"
#include "game/state/progress.h"

namespace game::soak {

namespace {

constexpr int kBuildListLength = 5;
constexpr int kFirstBoardScene = 3;
constexpr int kSelectionScene = 2;
constexpr float kSettleSeconds = 1.0f / 60;
constexpr std::size_t kKeptFailures = 50;

struct ScreenSize {
  engine::Vec2 output;
  float density;
};
// Landscape screens the game meets: desktop windows, phones, a tablet, a
// high-density laptop.
constexpr std::array<ScreenSize, 5> kScreens = {
    {{{1920, 1080}, 1}, {{1280, 720}, 1}, {{2400, 1080}, 1}, {{1024, 768}, 1}, {{2560, 1600}, 2}}};

}  // namespace

SoakDriver::SoakDriver(SoakOptions options)
    : options_(std::move(options)), rng_(options_.seed), session_(options_.catalogue, options_.prefs_folder) {
  report_.visits.assign(kBuildListLength, 0);
  session_.use_snapshot(options_.snapshot);
}

void SoakDriver::fail(const std::string& what) {
  // A broken state stays broken for many frames: count each problem once.
  if (!seen_failures_.insert(what).second) return;
  ++report_.failure_count;
  if (report_.failures.size() < kKeptFailures)
    report_.failures.push_back("event " + std::to_string(report_.events) + ": " + what);
}

float SoakDriver::random_frame_seconds() {
  // Now and then the device stalls.
  if (rng_.range_int(0, 100) < 2) return rng_.range_float(0.2f, 2.0f);
  return rng_.range_float(options_.shortest_frame, options_.longest_frame);
}

engine::Vec2 SoakDriver::random_point(float margin) {
  const engine::Vec2 s = front_.output_size();
  return {rng_.range_float(-margin * s.x, (1 + margin) * s.x), rng_.range_float(-margin * s.y, (1 + margin) * s.y)};
}

engine::Vec2 SoakDriver::jitter(engine::Vec2 p, float radius) {
  return {p.x + rng_.range_float(-radius, radius), p.y + rng_.range_float(-radius, radius)};
}

void SoakDriver::launch() {
  release_all();
  // The first launch may open a scene directly, as the app's --scene does;
  // the game state that scene carries is given the letter before its
  // first frame builds the board. A relaunch starts at the start-up scene.
  const int scene = report_.launches == 0 ? options_.start_scene : 0;
  // What the game held when it quit must be what it finds when it starts again.
  const bool relaunch = session_.running();
  const std::map<std::string, int> before = relaunch ? session_.engine().prefs().snapshot() : last_prefs_;
  session_.launch(options_.seed * 1000003u + static_cast<std::uint64_t>(report_.launches), scene);
  ++report_.launches;
  if (relaunch && session_.engine().prefs().snapshot() != before)
    fail("the preferences read back at a relaunch differ from those the game quit with");
  if (scene != 0)
    if (GameState* g = GameState::instance.get()) g->selected_letter = options_.letter;
  front_.attach(session_.engine());
  if (session_.scene_changed()) on_scene_loaded();
}

void SoakDriver::on_scene_loaded() {
  engine::Engine& e = session_.engine();
  const int index = e.scenes().active_index();
  if (options_.trace) std::cerr << "event " << report_.events << ": " << to_string(situation_of(e)) << "\n";
  if (index >= 0 && index < kBuildListLength) ++report_.visits[static_cast<std::size_t>(index)];
  if (!e.scenes().last_errors().empty()) {
    report_.content_errors = true;
    if (options_.strict)
      fail("scene " + std::to_string(index) +
           " loaded with content errors, the first: " + engine::to_string(e.scenes().last_errors().front()));
  }
  if (!options_.strict) return;
  // One quiet frame of a fixed length runs the new scene's starts, where
  // the boards are built; then the scene is counted.
  session_.step(kSettleSeconds);
  ++report_.events;
  check_state();
  if (session_.scene_changed()) {
    on_scene_loaded();
    return;
  }
  if (auto problem = levels_.check(situation_of(e), count_live(e.world()))) fail(*problem);
}

void SoakDriver::check_state() {
  engine::Engine& e = session_.engine();
  if (const GameState* g = GameState::instance.get())
    if (auto problem = game_state_problem(*g)) fail(*problem);
  const int index = e.scenes().active_index();
  if (index < 0 || index >= kBuildListLength || e.scenes().count() != kBuildListLength)
    fail("the active scene is build index " + std::to_string(index) + " of " + std::to_string(e.scenes().count()));
  const engine::Preferences& prefs = e.prefs();
  if (prefs.snapshot() != last_prefs_) {
    std::map<std::string, int> now = prefs.snapshot();
    for (const std::string& problem : preference_problems(now)) fail(problem);
    for (int puzzle = 1; puzzle <= 4; ++puzzle)
      for (int letter = 1; letter <= 28; ++letter) {
        const std::string key = progress_key(puzzle, letter);
        auto was = last_prefs_.find(key);
        auto is = now.find(key);
        const bool done_now = is != now.end() && is->second == puzzle;
        const bool done_before = was != last_prefs_.end() && was->second == puzzle;
        if (done_now && !done_before) ++report_.puzzles_completed;
      }
    last_prefs_ = std::move(now);
  }
}

void SoakDriver::frame(float seconds) {
  if (seconds <= 0) seconds = random_frame_seconds();
  // How long the next load the game starts takes, in frames: mostly a
  // moment, sometimes long enough to tap through the loading panel.
  const int roll = rng_.range_int(0, 100);
  session_.set_next_hold(roll < 70 ? rng_.range_int(0, 4) : roll < 95 ? rng_.range_int(4, 21) : rng_.range_int(21, 91));
  session_.step(seconds);
  ++report_.events;
  report_.game_seconds += std::min(seconds, session_.engine().world().max_frame_delta);
  after_frame();
}

void SoakDriver::after_frame() {
  if (options_.after_each_frame) options_.after_each_frame(session_.engine(), report_.events);
  check_state();
  if (session_.scene_changed()) on_scene_loaded();
  // The app ends on a quit; the child starts it again.
  if (session_.engine().quit_requested()) launch();
}

SoakDriver::Pointer SoakDriver::new_pointer() {
  Pointer p;
  if (rng_.range_int(0, 10) < 6) {
    p.via = Via::Finger;
    p.finger = next_finger_++;
  }
  return p;
}

void SoakDriver::down(Pointer& p, engine::Vec2 at) {
  p.at = at;
  p.down = true;
  if (p.via == Via::Mouse)
    front_.mouse_button(at, SDL_BUTTON_LEFT, true);
  else
    front_.finger_down(p.finger, at);
}

void SoakDriver::move(Pointer& p, engine::Vec2 at) {
  p.at = at;
  if (p.via == Via::Mouse)
    front_.mouse_move(at);
  else
    front_.finger_move(p.finger, at);
}

void SoakDriver::up(Pointer& p, engine::Vec2 at) {
  if (!p.down) return;
  p.at = at;
  p.down = false;
  if (p.via == Via::Mouse)
    front_.mouse_button(at, SDL_BUTTON_LEFT, false);
  else
    front_.finger_up(p.finger, at);
}

void SoakDriver::release_all() {
  // After a relaunch the new engine knows nothing of the old presses.
  primary_.down = second_.down = false;
}

void SoakDriver::tap(engine::Vec2 at, int hold_frames) {
  primary_ = new_pointer();
  down(primary_, at);
  frame();
  for (int i = 0; i < hold_frames && !done(); ++i) frame();
  up(primary_, jitter(at, 3));
  frame();
}

void SoakDriver::quick_tap(engine::Vec2 at) {
  // Pressed and lifted between two frames.
  primary_ = new_pointer();
  down(primary_, at);
  up(primary_, at);
  frame();
}

void SoakDriver::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
  primary_ = new_pointer();
  down(primary_, from);
  frame();
  for (int i = 1; i <= steps && !done(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    move(primary_, jitter(from + (to - from) * t, i == steps ? 0.0f : 8.0f));
    frame();
  }
  up(primary_, to);
  frame();
}

void SoakDriver::two_fingers() {
  // A second hand on the screen: the window layer keeps the first finger
  // as the pointer and drops the second, and a mouse held at the same time
  // drives the same pointer.
  primary_ = new_pointer();
  second_ = Pointer{Via::Finger, next_finger_++};
  down(primary_, random_point());
  frame();
  down(second_, random_point());
  frame();
  const int moves = rng_.range_int(1, 6);
  for (int i = 0; i < moves && !done(); ++i) {
    move(rng_.range_int(0, 2) ? primary_ : second_, random_point(0.05f));
    frame();
  }
  Pointer& first_up = rng_.range_int(0, 2) ? primary_ : second_;
  Pointer& last_up = &first_up == &primary_ ? second_ : primary_;
  up(first_up, first_up.at);
  frame();
  if (rng_.range_int(0, 2)) {
    move(last_up, random_point());
    frame();
  }
  up(last_up, last_up.at);
  frame();
}

void SoakDriver::mouse_extras() {
  const int what = rng_.range_int(0, 3);
  const engine::Vec2 at = random_point();
  if (what == 2) {
    front_.wheel(static_cast<float>(rng_.range_int(-3, 4)));
    frame();
    return;
  }
  const Uint8 button = what == 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
  front_.mouse_button(at, button, true);
  frame();
  front_.mouse_button(at, button, false);
  frame();
}

void SoakDriver::back_key() {
  const SDL_Keycode key = rng_.range_int(0, 2) ? SDLK_ESCAPE : SDLK_AC_BACK;
  front_.key(key, true);
  frame();
  // Held down, the key repeats.
  for (int repeats = rng_.range_int(0, 4) == 0 ? rng_.range_int(1, 4) : 0; repeats > 0 && !done(); --repeats) {
    front_.key(key, true, true);
    frame();
  }
  if (done()) return;
  front_.key(key, false);
  frame();
}

void SoakDriver::idle(int frames) {
  for (int i = 0; i < frames && !done(); ++i) frame();
}

void SoakDriver::go_to_background() {
  // The app stops running frames while it is away and pauses the sound;
  // the frame after it comes back is a short one.
  front_.window_event(rng_.range_int(0, 2) ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_MINIMIZED);
  frame();
  if (front_.background()) session_.engine().audio().pause_all(true);
  front_.window_event(rng_.range_int(0, 2) ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_RESTORED);
  frame(1.0f / 120);
  if (!front_.background()) session_.engine().audio().pause_all(false);
}

void SoakDriver::resize() {
  const ScreenSize& s = kScreens[static_cast<std::size_t>(rng_.range_int(0, static_cast<int>(kScreens.size())))];
  front_.resize(s.output, s.density);
  frame();
}

const Target* SoakDriver::pick(const std::vector<Target>& targets, bool pieces_with_place_only) {
  std::vector<const Target*> pool;
  for (const Target& t : targets)
    if (!pieces_with_place_only || (t.kind == Target::Kind::Piece && t.place)) pool.push_back(&t);
  // Covered targets are common (a panel over the menu): a few tries.
  for (int tries = 0; tries < 4 && !pool.empty(); ++tries) {
    const Target* t = pool[static_cast<std::size_t>(rng_.range_int(0, static_cast<int>(pool.size())))];
    // A child on a board presses its Back button now and then, not as
    // often as anything else, or the soak would hardly ever finish a puzzle.
    const engine::Object* o = t->object.get();
    const bool on_board = session_.engine().scenes().active_index() >= kFirstBoardScene;
    if (on_board && o && o->name() == "Back" && rng_.range_int(0, 25) != 0) return nullptr;
    if (reachable(session_.engine().world(), *t)) return t;
  }
  return nullptr;
}

void SoakDriver::one_action() {
  const std::vector<Target> targets = on_screen_targets(session_.engine().world(), front_.output_size());
  bool any_piece = false, any_placed_piece = false;
  for (const Target& t : targets) {
    any_piece = any_piece || t.kind == Target::Kind::Piece;
    any_placed_piece = any_placed_piece || (t.kind == Target::Kind::Piece && t.place);
  }
  // Relative weights: the game is reached deepest by pressing what is
  // there and bringing pieces home, with the rest mixed in. Astray drags
  // whatever is there (pieces, buttons) somewhere else.
  enum Action { Home, Press, Astray, Anywhere, Swipe, Quick, TwoHands, Extras, Back, Idle, Stall, Away, Resize };
  const std::array<std::pair<Action, int>, 13> weights = {{{Home, any_placed_piece ? 300 : 0},
                                                           {Press, targets.empty() ? 0 : 250},
                                                           {Astray, any_piece ? 50 : 0},
                                                           {Anywhere, 60},
                                                           {Swipe, 60},
                                                           {Quick, 30},
                                                           {TwoHands, 30},
                                                           {Extras, 15},
                                                           {Back, 7},
                                                           {Idle, 120},
                                                           {Stall, 10},
                                                           {Away, 4},
                                                           {Resize, 3}}};
  int total = 0;
  for (const auto& w : weights) total += w.second;
  int roll = rng_.range_int(0, total);
  Action action = Idle;
  for (const auto& w : weights) {
    if (roll < w.second) {
      action = w.first;
      break;
    }
    roll -= w.second;
  }

  if (options_.trace) std::cerr << "  action " << static_cast<int>(action) << " (" << targets.size() << " targets)\n";
  switch (action) {
    case Home:
      if (const Target* t = pick(targets, true)) {
        drag(t->at, jitter(*t->place, 15), rng_.range_int(2, 13));
        return;
      }
      break;
    case Press:
      if (const Target* t = pick(targets, false)) {
        if (rng_.range_int(0, 8) == 0)
          quick_tap(t->at);
        else
          tap(t->at, rng_.range_int(0, 4));
        return;
      }
      break;
    case Astray:
      if (const Target* t = pick(targets, false)) {
        drag(t->at, random_point(0.05f), rng_.range_int(1, 10));
        return;
      }
      break;
    case Anywhere:
      tap(random_point(), rng_.range_int(0, 3));
      return;
    case Swipe: {
      const engine::Vec2 from = random_point();
      // Mostly sideways, as the letter strip pages.
      const engine::Vec2 to =
          rng_.range_int(0, 3) ? engine::Vec2{random_point(0.05f).x, jitter(from, 60).y} : random_point(0.05f);
      drag(from, to, rng_.range_int(1, 12));
      return;
    }
    case Quick:
      quick_tap(random_point());
      return;
    case TwoHands:
      two_fingers();
      return;
    case Extras:
      mouse_extras();
      return;
    case Back:
      // The back key leaves the selection or a board: a child does that now
      // and then, or the soak would hardly ever finish a puzzle.
      if (session_.engine().scenes().active_index() >= kSelectionScene && rng_.range_int(0, 25) != 0) break;
      back_key();
      return;
    case Idle:
      break;
    case Stall:
      frame(rng_.range_float(0.5f, 3.0f));
      return;
    case Away:
      go_to_background();
      return;
    case Resize:
      resize();
      return;
  }
  idle(rng_.range_int(1, 41));
}

SoakReport SoakDriver::run() {
  front_.set_size(kScreens[0].output, kScreens[0].density);
  launch();
  while (!done()) one_action();
  report_.loads = session_.loads_started();
  if (options_.trace)
    for (const auto& [key, value] : session_.engine().prefs().snapshot()) std::cerr << key << " = " << value << "\n";
  report_.situations = levels_.situations();
  session_.shut_down();
  return report_;
}

}  // namespace game::soak
