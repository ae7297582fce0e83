// Day numbers and dates: known dates both ways, leap days and century
// years, the weekday, and a fixed day for tests.
#include "engine/platform/calendar.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Pins down the conversion between dates and day numbers, where day 0 is 1 January 1970 and
// earlier days are negative. A table fixes known values, a walk over four centuries checks the
// days between, and the last test overrides today's date and lifts the override again.
struct KnownDay {
  CivilDate date;
  int number;
  int weekday;  // 0 Monday .. 6 Sunday
};

TEST(Calendar, KnownDatesBothWays) {
  // Day 0 is a Thursday, so the weekday is the number plus 3, modulo 7. Negative days must wrap
  // upwards: -25508 + 3 leaves -4 under C++'s remainder, and adding 7 gives the expected 3.
  const KnownDay days[] = {
      {{1970, 1, 1}, 0, 3},      {{1969, 12, 31}, -1, 2},   {{2000, 2, 29}, 11016, 1},  {{2000, 3, 1}, 11017, 2},
      {{1900, 3, 1}, -25508, 3}, {{2100, 2, 28}, 47540, 6}, {{2024, 12, 31}, 20088, 1}, {{2026, 12, 25}, 20812, 4},
  };
  for (const KnownDay& k : days) {
    SCOPED_TRACE(std::to_string(k.date.year) + "-" + std::to_string(k.date.month) + "-" + std::to_string(k.date.day));
    EXPECT_EQ(day_number(k.date), k.number);
    const CivilDate back = civil_date(k.number);
    EXPECT_EQ(back.year, k.date.year);
    EXPECT_EQ(back.month, k.date.month);
    EXPECT_EQ(back.day, k.date.day);
    EXPECT_EQ(weekday(k.number), k.weekday);
  }
}

TEST(Calendar, EveryDayOfFourCenturiesRoundTripsAndFollowsTheLast) {
  int previous = day_number({1899, 12, 31});
  for (int n = day_number({1900, 1, 1}); n <= day_number({2300, 12, 31}); ++n) {
    const CivilDate d = civil_date(n);
    ASSERT_EQ(day_number(d), n);
    ASSERT_EQ(n, previous + 1);
    // The round trip alone would not catch a date such as 32 January, if both directions agreed on
    // it.
    ASSERT_TRUE(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31) << n;
    previous = n;
  }
  EXPECT_EQ(civil_date(day_number({2100, 2, 28}) + 1).month, 3) << "2100 is no leap year";
  // 2400 lies beyond the loop above, so the rule for years divisible by 400 is checked here once
  // more.
  EXPECT_EQ(civil_date(day_number({2400, 2, 28}) + 1).day, 29) << "2400 is one";
}

TEST(Calendar, AFixedDayHoldsUntilTheDeviceIsFollowedAgain) {
  Calendar c;
  const int device = c.today();
  EXPECT_GT(device, day_number({2020, 1, 1}));
  c.fix_today(20812);
  EXPECT_EQ(c.today(), 20812);
  c.follow_device();
  // Not an equality, since midnight may pass between the two readings.
  EXPECT_GE(c.today(), device);
}

}  // namespace
}  // namespace engine
