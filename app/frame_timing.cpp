/*
 * Measures what frames cost and reports it as milestone lines and a frame log. FrameTiming reads
 * three clocks in begin_frame and subtracts them in end_frame, so the two must be called in pairs
 * and on the same thread, or the thread's CPU time means nothing. CountingRenderer stands in front
 * of another renderer and keeps the counts of the last list, in the form end_frame takes.
 */
#include "app/frame_timing.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/engine.h"
#include "engine/scene/scene_list.h"

namespace app {

namespace {

// Joins both parts in milliseconds: 2 s and 500000 ns give 2000.5.
double clock_ms(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Negative until the start has been marked.
double g_program_start = -1;

// Twice the area of a quad, by the shoelace formula.
double quad_area(const engine::Vec3 (&c)[4]) {
  // The corners must run around the outline in order; the sign depends on the direction, hence the
  // absolute value. A 2 by 3 rectangle sums to 12 and gives 6.
  double twice = 0;
  for (int i = 0; i < 4; ++i) {
    const engine::Vec3& a = c[i];
    const engine::Vec3& b = c[(i + 1) % 4];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::fabs(twice) * 0.5;
}

}  // namespace

double monotonic_ms() { return clock_ms(CLOCK_MONOTONIC); }
double thread_cpu_ms() { return clock_ms(CLOCK_THREAD_CPUTIME_ID); }
double process_cpu_ms() { return clock_ms(CLOCK_PROCESS_CPUTIME_ID); }

// Only the first call sets the time, so program_start_ms can call it freely; without an earlier
// mark, that call becomes the start.
void mark_program_start() {
  if (g_program_start < 0) g_program_start = monotonic_ms();
}
double program_start_ms() {
  mark_program_start();
  return g_program_start;
}

DrawCounts count_draw_list(const engine::DrawList& list) {
  DrawCounts c;
  const double ppu = list.pixels_per_unit;
  for (const engine::DrawItem& item : list.items) {
    if (item.kind == engine::DrawItem::Kind::Text) {
      ++c.texts;
    } else {
      ++c.images;
      // Corners are in canvas units, so the area grows with the square of the scale: 100 square
      // units at 1.5 pixels per unit cover 225 pixels.
      c.area_px += quad_area(item.image.corners) * ppu * ppu;
    }
  }
  return c;
}

// The counts are stored before the observer runs, so it can already read last() for this list.
void CountingRenderer::draw(const engine::DrawList& list) {
  last_ = count_draw_list(list);
  if (seen_) seen_(list);
  if (next_) next_->draw(list);
}

FrameTiming::FrameTiming(std::ostream* milestones, const std::string& frame_log) : out_(milestones) {
  if (frame_log.empty()) return;
  log_.open(frame_log);
  if (log_) log_ << kFrameLogHeader << '\n';
}

void FrameTiming::milestone_at(double at, std::string_view name, std::string_view detail) {
  if (!out_) return;
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.3f", at);
  *out_ << "timing " << name << ' ' << ms;
  if (!detail.empty()) *out_ << ' ' << detail;
  *out_ << std::endl;
}

void FrameTiming::begin_frame(engine::Engine& engine) {
  drawn_scene_ = engine.scenes().active_index();
  wall_ = monotonic_ms();
  thread_ = thread_cpu_ms();
  process_ = process_cpu_ms();
}

void FrameTiming::end_frame(engine::Engine& engine, const DrawCounts& counts, std::string_view phase) {
  // The clocks are read before anything is reported, which keeps the cost of reporting out of this
  // frame's figures.
  const double wall = monotonic_ms(), thread = thread_cpu_ms(), process = process_cpu_ms();
  ++frame_;
  engine::SceneList& scenes = engine.scenes();
  if (drawn_scene_ != last_drawn_scene_) {
    milestone(frame_ == 1 ? "first_frame" : "scene", scenes.name_of(drawn_scene_));
    // The loading thread's part, the figure the browser build reports too.
    const auto& loads = scenes.finished_loads();
    // Reports the newest load only, and only if the list has grown since the last scene change.
    // Loads finished by the first frame are just noted as seen.
    if (frame_ > 1 && loads.size() > reported_loads_) {
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.3f", loads.back().read_seconds * 1000);
      milestone("load_read", loads.back().scene + " " + ms);
    }
    reported_loads_ = loads.size();
    last_drawn_scene_ = drawn_scene_;
  }
  if (!log_.is_open()) return;
  char line[256];
  // Differences in milliseconds times 1000 give microseconds: 16.7 becomes 16700. The phase is
  // printed with an explicit length because a string_view need not end in a null.
  std::snprintf(line, sizeof line, "%lld\t%.3f\t%d\t%.*s\t%.0f\t%.0f\t%.0f\t%d\t%d\t%.0f\n", frame_, wall, drawn_scene_,
                static_cast<int>(phase.size()), phase.data(), (wall - wall_) * 1e3, (thread - thread_) * 1e3,
                (process - process_) * 1e3, counts.images, counts.texts, counts.area_px);
  log_ << line;
}

}  // namespace app
