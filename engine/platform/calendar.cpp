/*
 * Converts dates to day numbers and back, and works out today's number from the local clock unless
 * a day is fixed. Both conversions start the year on 1 March, which puts the leap day last.
 */
#include "engine/platform/calendar.h"

#include <ctime>

namespace engine {

// The usual days-from-civil reckoning in eras of 400 years (146097 days).
int day_number(const CivilDate& date) {
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  // January and February belong to the previous year: 1970-01-01 counts as month 10 of 1969.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (date.month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + date.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate civil_date(int day_number) {
  const int z = day_number + 719468;
  // Division truncates towards zero, so negative values are shifted first to round down.
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  CivilDate d;
  d.day = doy - (153 * mp + 2) / 5 + 1;
  d.month = mp < 10 ? mp + 3 : mp - 9;
  d.year = yoe + era * 400 + (d.month <= 2 ? 1 : 0);
  return d;
}

int weekday(int day_number) {
  // 1970-01-01 was a Thursday (3).
  const int w = (day_number + 3) % 7;
  // Day -4 gives -1, which becomes 6, a Sunday.
  return w < 0 ? w + 7 : w;
}

int Calendar::today() const {
  if (fixed_) return *fixed_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return day_number({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

Calendar& calendar() {
  static Calendar c;
  return c;
}

}  // namespace engine
