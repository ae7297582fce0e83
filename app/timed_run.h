#pragma once
// What the timing flags add to a run loop (--timing, --frame-log, --play):
// the scripted input before each frame, the frame's costs after it, and the
// milestones on stderr. Without those flags it does nothing and costs nothing.
#include <memory>

#include "app/draw_log.h"
#include "app/frame_timing.h"
#include "app/options.h"
#include "game/autoplay/scripted_play.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app {

class TimedRun {
 public:
  // After the game is set up: reports "game_ready" and the game's own delays.
  TimedRun(const Options& options, engine::Engine& engine);

  bool active() const { return active_; }
  // The renderer to give the engine: counts what each frame draws, then
  // passes it on to `screen` (may be null). `output` is the screen's size in
  // pixels, for the draw log (the list's own size when empty).
  engine::Renderer* renderer(engine::Renderer* screen, std::function<engine::Vec2()> output = {});
  void milestone_at(double ms, std::string_view name, std::string_view detail = {}) {
    timing_.milestone_at(ms, name, detail);
  }

  // Before a frame: the scripted play's input; then play_over() says
  // whether the frame should run at all.
  void before_frame();
  void after_frame();
  // The scripted play has ended (never, when there is none).
  bool play_over() const { return play_ && play_->done(); }
  // At the end of the run: "end" with the frame count; 1 when the play failed.
  int finish(int code);

 private:
  engine::Engine& engine_;
  bool active_;
  FrameTiming timing_;
  DrawLog draw_log_;
  std::unique_ptr<game::autoplay::ScriptedPlay> play_;
  std::unique_ptr<CountingRenderer> counter_;
  long long frames_ = 0;
};

}  // namespace app
