#pragma once
// What the grown-ups' corner tells of the days: the days the child played
// and the letters finished on each, and in which order letters were begun.
// Kept on the device only, under keys of their own; the progress keys keep
// their meaning and erasing progress leaves these alone.
//
// Day k of the diary (1 = oldest of those kept) is "PlayedDay<k>", a day
// number; "PlayedDayLetters<k>" holds bit n - 1 for each letter n finished
// that day. "LetterBegun<n>" is the order in which letter n was begun (1 for
// the first). Values the game never writes (a day out of order, zero or
// negative, bits past the 28 letters, an order below 1) are passed over.
#include <vector>

namespace engine {
class Preferences;
}

namespace game {

inline constexpr int kDiaryDays = 30;  // the days kept; the oldest goes first

struct PlayedDay {
  int day = 0;               // day number (engine/platform/calendar.h)
  std::vector<int> letters;  // ordinals finished that day, in alphabet order
};

// The days kept, oldest first.
std::vector<PlayedDay> played_days(const engine::Preferences& prefs);
// Adds `today` to the diary unless it is already its last day.
void note_played(engine::Preferences& prefs, int today);
// Marks letter `ordinal` (1..28) finished today (and today played).
void note_letter_finished(engine::Preferences& prefs, int today, int ordinal);

// The order letter `ordinal` was begun in; 0 when it never was (or the key
// holds a value the game never writes).
int letter_begun(const engine::Preferences& prefs, int ordinal);
// Gives letter `ordinal` the next order unless it has one.
void note_letter_begun(engine::Preferences& prefs, int ordinal);

// The same three on the running engine's store, with the calendar's today;
// nothing without an engine.
void note_played();
void note_letter_finished(int ordinal);
void note_letter_begun(int ordinal);

}  // namespace game
