/*
 * Adds timing, logs and scripted input to a run loop, and steps aside when no option asks for
 * them. The loop calls before_frame and after_frame around each frame and finish at the end. The
 * renderer from renderer() supplies the draw counts that after_frame reports, so it has to be in
 * use before the first frame.
 */
#include "app/timed_run.h"

#include <cstdio>
#include <iostream>

#include "engine/engine.h"

namespace app {

TimedRun::TimedRun(const Options& options, engine::Engine& engine)
    : engine_(engine),
      active_(options.timing || !options.frame_log.empty() || !options.draw_log.empty() || options.play),
      timing_(options.timing ? &std::cerr : nullptr, options.frame_log),
      draw_log_(options.draw_log) {
  if (!options.frame_log.empty() && !timing_.frame_log_open())
    std::cerr << "lemon-drop-garden: --frame-log: cannot write '" << options.frame_log << "'\n";
  if (!options.draw_log.empty() && !draw_log_.open())
    std::cerr << "lemon-drop-garden: --draw-log: cannot write '" << options.draw_log << "'\n";
  if (options.timing) {
    timing_.milestone_at(program_start_ms(), "main");
    timing_.milestone("game_ready");
    for (const auto& [name, seconds] : game::autoplay::fixed_delays(engine)) {
      char detail[96];
      std::snprintf(detail, sizeof detail, "%s %.0f", name.c_str(), seconds * 1000);
      timing_.milestone("delay", detail);
    }
  }
  if (options.play) {
    // The callback holds `this`, so the TimedRun must stay at the same address while the play
    // exists.
    play_ = std::make_unique<game::autoplay::ScriptedPlay>(
        engine, *options.play,
        [this](std::string_view name, std::string_view detail) { timing_.milestone(name, detail); });
  }
}

engine::Renderer* TimedRun::renderer(engine::Renderer* screen, std::function<engine::Vec2()> output) {
  if (!active_) return screen;
  CountingRenderer::Observer seen;
  // The observer stays empty without an open draw log, leaving only the counting.
  if (draw_log_.open()) {
    seen = [this, output = std::move(output)](const engine::DrawList& list) {
      draw_log_.frame(play_ ? play_->phase() : "run", list, output ? output() : list.screen_size);
    };
  }
  counter_ = std::make_unique<CountingRenderer>(screen, std::move(seen));
  // Still owned by this object, so the engine must not use it after the TimedRun is gone.
  return counter_.get();
}

void TimedRun::before_frame() {
  if (!active_) return;
  if (play_) play_->before_frame();
  timing_.begin_frame(engine_);
}

void TimedRun::after_frame() {
  if (!active_) return;
  ++frames_;
  static const DrawCounts none;
  timing_.end_frame(engine_, counter_ ? counter_->last() : none, play_ ? play_->phase() : "run");
}

int TimedRun::finish(int code) {
  if (!active_) return code;
  timing_.milestone("end", std::to_string(frames_) + " frames");
  if (play_ && !play_->error().empty()) {
    std::cerr << "lemon-drop-garden: --play: " << play_->error() << "\n";
    // A failed play turns 0 into 1, but an earlier failure code is kept.
    return code == 0 ? 1 : code;
  }
  return code;
}

}  // namespace app
