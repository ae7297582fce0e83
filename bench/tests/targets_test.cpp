// The bench's verdict: a target is met only when it was measured and every
// figure of it was met, so a run that measured nothing cannot pass.
#include "bench/report/targets.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bench {
namespace {

std::string printed(const Targets& t) {
  std::ostringstream out;
  t.print(out);
  return out.str();
}

TEST(Targets, MetOnlyWhenEveryFigureOfEveryTargetWasMeasuredAndMet) {
  Targets t({"speed", "size"});
  EXPECT_FALSE(t.all_met());  // nothing measured yet
  t.count("speed", true, "x11 1.1x");
  EXPECT_FALSE(t.all_met());  // size still has no figure
  EXPECT_NE(printed(t).find("NOT MET  size: nothing measured"), std::string::npos);
  t.count("size", true, "20 MB");
  EXPECT_TRUE(t.all_met());
  EXPECT_EQ(printed(t), "  met      speed\n  met      size\n");

  t.count("speed", false, "dummy 1.4x");
  t.count("speed", std::nullopt, "dummy puzzle2");
  t.count("no such target", false, "ignored");
  EXPECT_FALSE(t.all_met());
  EXPECT_EQ(printed(t), "  NOT MET  speed: dummy 1.4x; dummy puzzle2 (not measured)\n  met      size\n");
}

TEST(Targets, TheResultCellSaysWhatTheFigureDid) {
  EXPECT_EQ(verdict(true), "met");
  EXPECT_EQ(verdict(false), "NOT MET");
  EXPECT_EQ(verdict(std::nullopt), "no data");
}

}  // namespace
}  // namespace bench
