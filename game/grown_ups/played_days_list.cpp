/*
 * Writes the latest played days and their number into text fields, once in English and once in
 * Arabic. Refresh reads the diary from the engine's preferences, walks it from the end, builds the
 * lines of both languages with played_day_line and then sets the four texts. Nothing is kept
 * between runs, so a later Refresh replaces the whole text.
 */
#include "game/grown_ups/played_days_list.h"

#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/platform/calendar.h"
#include "game/state/play_diary.h"

namespace game {
namespace {

// Indexed straight by engine::weekday, so entry 0 must stay Monday; the Arabic names keep the same
// order.
constexpr const char* kWeekdaysEn[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kWeekdaysAr[] = {"الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت", "الأحد"};
constexpr const char* kMonthsEn[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthsAr[] = {"يناير", "فبراير", "مارس",   "أبريل",  "مايو",   "يونيو",
                                     "يوليو", "أغسطس",  "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};

// Arabic-Indic digits, as the Arabic lines write the day and the year.
std::string arabic_digits(int number) {
  static constexpr const char* kDigits[] = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
  std::string out;
  // The digits are strings because each takes more than one byte in UTF-8; a minus sign passes
  // through as it is.
  for (char c : std::to_string(number)) out += c >= '0' && c <= '9' ? kDigits[c - '0'] : std::string(1, c);
  return out;
}

void set(const engine::Ref<engine::Text>& ref, const std::string& text) {
  if (engine::Text* t = ref.get()) t->set_text(text);
}

}  // namespace

std::string played_day_line(const PlayedDay& day, bool arabic, const std::vector<std::string>& letters) {
  const engine::CivilDate d = engine::civil_date(day.day);
  const int w = engine::weekday(day.day);
  // Months count from 1 and the name tables from 0: December, 12, reads entry 11.
  const auto m = static_cast<std::size_t>(d.month - 1);
  std::string line = arabic ? std::string(kWeekdaysAr[w]) + " " + arabic_digits(d.day) + " " + kMonthsAr[m] + " " +
                                  arabic_digits(d.year)
                            : std::string(kWeekdaysEn[w]) + " " + std::to_string(d.day) + " " + kMonthsEn[m] + " " +
                                  std::to_string(d.year);
  // Gathered apart from the date so that the colon or the Arabic comma is written only when a
  // letter follows; a day with none finished ends at its year.
  std::string finished;
  for (int n : day.letters) {
    if (static_cast<std::size_t>(n) > letters.size()) continue;
    finished += (finished.empty() ? "" : " ") + letters[static_cast<std::size_t>(n - 1)];
  }
  if (!finished.empty()) line += (arabic ? "،  " : ":  ") + finished;
  return line;
}

void PlayedDaysList::describe(engine::TypeBuilder<PlayedDaysList>& t) {
  t.field("letters", &PlayedDaysList::letters)
      .field("english", &PlayedDaysList::english)
      .field("arabic", &PlayedDaysList::arabic)
      .field("count_english", &PlayedDaysList::count_english)
      .field("count_arabic", &PlayedDaysList::count_arabic)
      .field("shown", &PlayedDaysList::shown)
      .field("none_en", &PlayedDaysList::none_en)
      .field("none_ar", &PlayedDaysList::none_ar)
      .operation("Refresh", &PlayedDaysList::Refresh);
}

void PlayedDaysList::Refresh() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  const std::vector<PlayedDay> days = played_days(e->prefs());
  std::string en, ar;
  int listed = 0;
  for (auto it = days.rbegin(); it != days.rend() && listed < shown; ++it, ++listed) {
    en += (en.empty() ? "" : "\n") + played_day_line(*it, false, letters);
    ar += (ar.empty() ? "" : "\n") + played_day_line(*it, true, letters);
  }
  set(english, en.empty() ? none_en : en);
  set(arabic, ar.empty() ? none_ar : ar);
  // Counts the whole diary, not the lines listed: with 12 days and `shown` at 5 the list has five
  // lines and the count says 12.
  const int count = static_cast<int>(days.size());
  set(count_english, "Days played: " + std::to_string(count));
  set(count_arabic, "أيام اللعب: " + arabic_digits(count));
}

}  // namespace game
