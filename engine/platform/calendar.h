#pragma once
// Today's date on this device, for what the game keeps per day (the days
// played). Dates are day numbers: days since 1970-01-01, in local time. Game
// logic never reads the wall clock for anything else; tests fix the day
// (and follow the device again when done).
#include <optional>

namespace engine {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

// Proleptic Gregorian conversions, exact over the whole int range used here.
int day_number(const CivilDate& date);
CivilDate civil_date(int day_number);
// 0 for Monday .. 6 for Sunday.
int weekday(int day_number);

class Calendar {
 public:
  // The device's local date, or the fixed day when one is set.
  int today() const;
  void fix_today(int day_number) { fixed_ = day_number; }
  void follow_device() { fixed_.reset(); }

 private:
  std::optional<int> fixed_;
};

// The one calendar the game reads, like the shared random generator.
Calendar& calendar();

}  // namespace engine
