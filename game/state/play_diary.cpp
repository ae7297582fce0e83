/*
 * Keeps the diary as numbered slots in the preferences. Changes to the days read the slots into a
 * list, alter it and write it back, so the saved days stay in rising order and packed from slot 1.
 * The order in which letters were begun is kept apart, one key for each letter. The functions
 * without a store argument forward to the others with the running engine's preferences.
 */
#include "game/state/play_diary.h"

#include <string>

#include "engine/engine.h"
#include "engine/platform/calendar.h"
#include "engine/platform/preferences.h"
#include "game/state/preference_keys.h"
#include "game/state/progress.h"

namespace game {
namespace {

// Far beyond any order the game reaches; a larger value is one it never wrote.
constexpr int kLastOrder = 1 << 20;

std::string day_key(int k) { return PreferenceKeys::kPlayedDay + std::to_string(k); }
std::string letters_key(int k) { return PreferenceKeys::kPlayedDayLetters + std::to_string(k); }
std::string begun_key(int n) { return PreferenceKeys::kLetterBegun + std::to_string(n); }

struct Entry {
  int day;
  int letters;  // bits as saved
};

std::vector<Entry> read_entries(const engine::Preferences& prefs) {
  std::vector<Entry> out;
  for (int k = 1; k <= kDiaryDays; ++k) {
    const int day = prefs.get_int(day_key(k));
    // Each day must be later than the last one accepted. Slots holding 100, 0, 99 and 102 are read
    // as 100 and 102.
    if (day <= 0 || (!out.empty() && day <= out.back().day)) continue;
    out.push_back({day, prefs.get_int(letters_key(k))});
  }
  return out;
}

// Writes the entries back to slots 1.., clearing the slots after them.
void write_entries(engine::Preferences& prefs, const std::vector<Entry>& entries) {
  for (int k = 1; k <= kDiaryDays; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    const Entry e = i < entries.size() ? entries[i] : Entry{0, 0};
    // Values that already match are not set again, so repeated notes cause few writes.
    if (prefs.get_int(day_key(k)) != e.day) prefs.set_int(day_key(k), e.day);
    if (prefs.get_int(letters_key(k)) != e.letters) prefs.set_int(letters_key(k), e.letters);
  }
}

// The entries with `today` last, added when missing.
std::vector<Entry> with_today(const engine::Preferences& prefs, int today, bool& changed) {
  std::vector<Entry> entries = read_entries(prefs);
  changed = false;
  // Without a valid day nothing is added, though the entries already kept are still returned.
  if (today <= 0) return entries;
  if (!entries.empty() && entries.back().day >= today) return entries;  // a clock set back keeps the last day
  entries.push_back({today, 0});
  // A 31st day pushes out the first entry, which is the oldest because the list is in rising
  // order.
  if (entries.size() > static_cast<std::size_t>(kDiaryDays)) entries.erase(entries.begin());
  changed = true;
  return entries;
}

engine::Preferences* running_prefs() {
  engine::Engine* e = engine::Engine::current();
  return e ? &e->prefs() : nullptr;
}

int running_today() { return engine::calendar().today(); }

}  // namespace

std::vector<PlayedDay> played_days(const engine::Preferences& prefs) {
  std::vector<PlayedDay> out;
  for (const Entry& e : read_entries(prefs)) {
    PlayedDay d{e.day, {}};
    // Letter n is bit n - 1, so a saved 5 gives letters 1 and 3. A negative value gives none.
    for (int n = 1; n <= kLetterCount; ++n)
      if (e.letters > 0 && (e.letters >> (n - 1)) & 1) d.letters.push_back(n);
    out.push_back(std::move(d));
  }
  return out;
}

void note_played(engine::Preferences& prefs, int today) {
  bool changed = false;
  const std::vector<Entry> entries = with_today(prefs, today, changed);
  if (changed) write_entries(prefs, entries);
}

void note_letter_finished(engine::Preferences& prefs, int today, int ordinal) {
  if (ordinal < 1 || ordinal > kLetterCount) return;
  bool changed = false;
  std::vector<Entry> entries = with_today(prefs, today, changed);
  // Empty when there is no valid today and nothing kept. Otherwise the letter goes to the last
  // entry, which is a later day than today if the clock was set back. A saved 5 with letter 2
  // becomes 7, and finishing a letter twice changes nothing.
  if (entries.empty()) return;
  // Bits the game never writes (negative, past the letters) are dropped.
  entries.back().letters =
      (entries.back().letters > 0 ? entries.back().letters & ((1 << kLetterCount) - 1) : 0) | (1 << (ordinal - 1));
  write_entries(prefs, entries);
}

int letter_begun(const engine::Preferences& prefs, int ordinal) {
  if (ordinal < 1 || ordinal > kLetterCount) return 0;
  const int order = prefs.get_int(begun_key(ordinal));
  return order >= 1 && order <= kLastOrder ? order : 0;
}

void note_letter_begun(engine::Preferences& prefs, int ordinal) {
  if (ordinal < 1 || ordinal > kLetterCount || letter_begun(prefs, ordinal) > 0) return;
  // The next order is one above the highest in use, not the number of letters begun: after 1, 2
  // and 4 comes 5. Orders past kLastOrder read as 0, so a damaged value cannot make the sum
  // overflow.
  int last = 0;
  for (int n = 1; n <= kLetterCount; ++n)
    if (letter_begun(prefs, n) > last) last = letter_begun(prefs, n);
  prefs.set_int(begun_key(ordinal), last + 1);
}

void note_played() {
  if (engine::Preferences* p = running_prefs()) note_played(*p, running_today());
}

void note_letter_finished(int ordinal) {
  if (engine::Preferences* p = running_prefs()) note_letter_finished(*p, running_today(), ordinal);
}

void note_letter_begun(int ordinal) {
  if (engine::Preferences* p = running_prefs()) note_letter_begun(*p, ordinal);
}

}  // namespace game
