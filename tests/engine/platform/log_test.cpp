/*
 * Checks how Log keeps lines in the order they came, each with its level, searchable by substring
 * and countable by level, until take_lines hands them over and leaves the log empty but usable.
 * Echoing to stderr is set at construction and can be switched off later without changing what is
 * kept.
 */
#include "engine/platform/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, KeepsLinesWithLevelsAndTakeClearsThem) {
  Log log(false);
  log.info("scene loaded");
  log.warning("missing sprite 'crab'");
  log.error("cannot open audio");

  std::vector<LogLine> expected = {{LogLevel::info, "scene loaded"},
                                   {LogLevel::warning, "missing sprite 'crab'"},
                                   {LogLevel::error, "cannot open audio"}};
  EXPECT_EQ(log.lines(), expected);
  EXPECT_TRUE(log.contains("sprite 'crab'"));
  EXPECT_FALSE(log.contains("lemon"));
  EXPECT_EQ(log.count(LogLevel::warning), 1u);

  EXPECT_EQ(log.take_lines(), expected);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(log.contains("scene loaded"));

  log.warning("after the take");
  EXPECT_EQ(log.take_lines(), (std::vector<LogLine>{{LogLevel::warning, "after the take"}}));
}

TEST(Log, InstancesAreIndependentAndTheSharedOneIsUnique) {
  Log a(false), b(false);
  a.info("only in a");
  EXPECT_TRUE(b.lines().empty());
  EXPECT_EQ(&log(), &log());
}

TEST(Log, EchoesToStderrUnlessTurnedOff) {
  Log log(true);
  ::testing::internal::CaptureStderr();
  // Only this line comes out on stderr: the echo is decided when a line is logged, so the second
  // warning is kept but not printed.
  log.warning("echoed");
  log.set_echo(false);
  log.warning("kept quietly");
  std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(err, "[warning] echoed\n");
  EXPECT_TRUE(log.contains("kept quietly"));
}

TEST(Log, DropsTheOldestLinesBeyondTheCap) {
  Log log(false);
  for (std::size_t i = 0; i <= Log::max_kept_lines; ++i) log.info("line " + std::to_string(i));
  std::vector<LogLine> lines = log.lines();
  ASSERT_EQ(lines.size(), Log::max_kept_lines);
  EXPECT_EQ(lines.front().text, "line 1");
  EXPECT_EQ(lines.back().text, "line " + std::to_string(Log::max_kept_lines));
}

}  // namespace
}  // namespace engine
