// The timing reports as the bench reads them back: milestone lines and the
// frame log written by the game's FrameTiming, parsed by the report, and
// what a draw list is counted as.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/frame_timing.h"
#include "bench/report/run_files.h"
#include "engine/engine.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

class FrameLog : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ldg-frame-log-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string base(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }

  fs::path dir_;
};

TEST_F(FrameLog, WhatTheGameWritesIsReadBackFieldByField) {
  engine::Engine engine;  // no catalogue: no scene, index -1
  std::ostringstream milestones;
  {
    app::FrameTiming timing(&milestones, base("game") + ".frames");
    ASSERT_TRUE(timing.frame_log_open());
    timing.milestone("load_request", "LetterPuzzles");
    timing.milestone_at(1234.5, "main");
    app::DrawCounts counts{3, 2, 4096};
    for (const char* phase : {"menu", "menu", "load"}) {
      timing.begin_frame(engine);
      timing.end_frame(engine, counts, phase);
    }
  }
  write("game.err", "[info] a log line in between\n" + milestones.str() + "timing broken\n");
  write("game.launch", "launch exec_ms=1000.250 exit=0 maxrss_kb=2048 user_ms=1.5 sys_ms=0.5 wall_ms=9.0\n");

  bench::Run run = read_run(base("game"));
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.launch->maxrss_kb, 2048);
  ASSERT_EQ(run.frames.size(), 3u);
  EXPECT_EQ(run.frames[0].index, 1);
  EXPECT_EQ(run.frames[2].index, 3);
  EXPECT_EQ(run.frames[0].scene, -1);
  EXPECT_EQ(run.frames[2].phase, "load");
  EXPECT_EQ(run.frames[1].images, 3);
  EXPECT_EQ(run.frames[1].texts, 2);
  EXPECT_EQ(run.frames[1].area_px, 4096);
  EXPECT_GE(run.frames[1].end_ms, run.frames[0].end_ms);
  EXPECT_EQ(run.frames_in("menu").size(), 2u);

  // The first frame is a milestone of the scene it showed; a malformed line is skipped.
  ASSERT_NE(run.find("first_frame"), nullptr);
  ASSERT_NE(run.find("load_request", "LetterPuzzles"), nullptr);
  EXPECT_EQ(run.find("broken"), nullptr);
  EXPECT_EQ(run.since_exec("main"), 234.25);
}

// Runs on this thread until its own CPU clock has moved on by `ms`.
void spin_cpu(double ms) {
  const double until = app::thread_cpu_ms() + ms;
  while (app::thread_cpu_ms() < until) {
  }
}

TEST_F(FrameLog, EachClockGoesToItsColumn) {
  engine::Engine engine;
  {
    app::FrameTiming timing(nullptr, base("clocks") + ".frames");
    timing.begin_frame(engine);
    spin_cpu(3);                              // this thread's work in the frame
    std::thread([] { spin_cpu(6); }).join();  // another thread's (a rasteriser's, a loader's)
    timing.end_frame(engine, {}, "run");
  }
  write("clocks.launch", "launch exec_ms=0 exit=0 maxrss_kb=1 user_ms=0 sys_ms=0 wall_ms=0\n");
  const bench::Run run = read_run(base("clocks"));
  ASSERT_EQ(run.frames.size(), 1u);
  const Frame& f = run.frames[0];
  EXPECT_GE(f.thread_cpu_us, 3000);
  EXPECT_LT(f.thread_cpu_us, f.process_cpu_us - 5000) << "the other thread's CPU is in the process column only";
  EXPECT_GE(f.wall_us, f.thread_cpu_us - 1);
}

TEST_F(FrameLog, AFrameLogOfAnotherLayoutIsLeftOutRatherThanMisread) {
  write("old.frames", "frame\twall_us\n1\t500\n");
  write("old.launch", "launch exec_ms=0 exit=0 maxrss_kb=1 user_ms=0 sys_ms=0 wall_ms=0\n");
  EXPECT_TRUE(read_run(base("old")).frames.empty());
  // A run that failed, or never wrote its launcher line, counts as not ok.
  write("failed.launch", "launch exec_ms=0 exit=3 maxrss_kb=1 user_ms=0 sys_ms=0 wall_ms=0\n");
  EXPECT_FALSE(read_run(base("failed")).ok());
  EXPECT_FALSE(read_run(base("missing")).ok());
}

TEST(DrawCounting, CountsItemsAndTheScreenAreaOfImagesWhateverTheirTurn) {
  engine::DrawList list;
  list.pixels_per_unit = 2;
  engine::DrawItem image;  // 10 x 20 units, upright
  image.image.corners[0] = {0, 0, 0};
  image.image.corners[1] = {10, 0, 0};
  image.image.corners[2] = {10, 20, 0};
  image.image.corners[3] = {0, 20, 0};
  list.items.push_back(image);
  engine::DrawItem turned;  // a 10 x 10 square turned 45 degrees, corners given clockwise
  const float h = 10 / std::sqrt(2.0f);
  turned.image.corners[0] = {0, -h, 0};
  turned.image.corners[1] = {-h, 0, 0};
  turned.image.corners[2] = {0, h, 0};
  turned.image.corners[3] = {h, 0, 0};
  list.items.push_back(turned);
  engine::DrawItem text;
  text.kind = engine::DrawItem::Kind::Text;
  list.items.push_back(text);

  const app::DrawCounts c = app::count_draw_list(list);
  EXPECT_EQ(c.images, 2);
  EXPECT_EQ(c.texts, 1);
  // (200 + 100) square units at 2 pixels per unit.
  EXPECT_NEAR(c.area_px, 300 * 4, 1e-3);
}

}  // namespace
}  // namespace bench
