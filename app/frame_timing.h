#pragma once
// Timing reports for the benchmarks (--timing, --frame-log). Milestones are
// lines "timing NAME MS [DETAIL]" on the given stream, MS being the monotonic
// clock in milliseconds, so another process can subtract its own readings.
// The frame log (app/frame_log.h) has one line per frame: what it cost, what
// it drew and which scene it showed. Both stay silent unless asked for.
#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/frame_log.h"
#include "engine/ui/draw_list.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app {

// CLOCK_MONOTONIC, CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID in ms.
double monotonic_ms();
double thread_cpu_ms();
double process_cpu_ms();

// main() calls this first, so "timing main" says when the program began.
void mark_program_start();
double program_start_ms();

struct DrawCounts {
  int images = 0, texts = 0;
  double area_px = 0;  // screen pixels covered by images, overlaps counted twice
};
DrawCounts count_draw_list(const engine::DrawList& list);

// Passes every frame on to `next` (may be null) and counts what it draws;
// `seen` (may be empty) is shown each list first.
class CountingRenderer : public engine::Renderer {
 public:
  using Observer = std::function<void(const engine::DrawList&)>;
  explicit CountingRenderer(engine::Renderer* next, Observer seen = {}) : next_(next), seen_(std::move(seen)) {}
  void draw(const engine::DrawList& list) override;
  const DrawCounts& last() const { return last_; }

 private:
  engine::Renderer* next_;
  Observer seen_;
  DrawCounts last_;
};

class FrameTiming {
 public:
  // `milestones` null: no milestone lines. `frame_log` empty: no frame log.
  FrameTiming(std::ostream* milestones, const std::string& frame_log);
  bool frame_log_open() const { return log_.is_open(); }

  void milestone(std::string_view name, std::string_view detail = {}) { milestone_at(monotonic_ms(), name, detail); }
  // A milestone read earlier, reported now.
  void milestone_at(double ms, std::string_view name, std::string_view detail = {});

  // Around each frame. A scene switch happens after the frame's drawing, so
  // the scene a frame showed is the one active when it began; the first
  // frame that shows a scene is a milestone ("first_frame", then "scene").
  void begin_frame(engine::Engine& engine);
  void end_frame(engine::Engine& engine, const DrawCounts& counts, std::string_view phase);

 private:
  std::ostream* out_;
  std::ofstream log_;
  long long frame_ = 0;
  int drawn_scene_ = -1;
  int last_drawn_scene_ = -2;
  std::size_t reported_loads_ = 0;
  double wall_ = 0, thread_ = 0, process_ = 0;
};

}  // namespace app
