// The device's diary of days played and letters finished, and the order the
// letters were begun in: what is kept, what is passed over when the keys
// hold values the game never writes, and what erasing progress leaves.
#include "game/state/play_diary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "game/state/progress.h"

namespace game {
namespace {

class Diary : public ::testing::Test {
 protected:
  engine::Preferences prefs = engine::Preferences::in_memory(engine::log());
  std::vector<int> days() {
    std::vector<int> out;
    for (const PlayedDay& d : played_days(prefs)) out.push_back(d.day);
    return out;
  }
};

TEST_F(Diary, EachDayOnceWithTheLettersFinishedOnIt) {
  note_played(prefs, 20000);
  note_played(prefs, 20000);
  note_letter_finished(prefs, 20000, 2);
  note_letter_finished(prefs, 20000, 28);
  note_letter_finished(prefs, 20000, 2);
  note_played(prefs, 20003);
  note_letter_finished(prefs, 20004, 1);
  const std::vector<PlayedDay> d = played_days(prefs);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].day, 20000);
  EXPECT_EQ(d[0].letters, (std::vector<int>{2, 28}));
  EXPECT_EQ(d[1].day, 20003);
  EXPECT_TRUE(d[1].letters.empty());
  EXPECT_EQ(d[2].day, 20004);
  EXPECT_EQ(d[2].letters, (std::vector<int>{1}));
  EXPECT_EQ(prefs.get_int("PlayedDay1"), 20000);
  EXPECT_EQ(prefs.get_int("PlayedDayLetters1"), (1 << 1) | (1 << 27));
}

TEST_F(Diary, KeepsTheLatestThirtyDays) {
  for (int day = 1; day <= 40; ++day) note_played(prefs, 30000 + day);
  const std::vector<int> kept = days();
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(kDiaryDays));
  EXPECT_EQ(kept.front(), 30011);
  EXPECT_EQ(kept.back(), 30040);
}

TEST_F(Diary, AClockSetBackAddsNoEarlierDay) {
  note_played(prefs, 20010);
  note_played(prefs, 20005);
  note_letter_finished(prefs, 20005, 3);
  const std::vector<PlayedDay> d = played_days(prefs);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].day, 20010);
  EXPECT_EQ(d[0].letters, (std::vector<int>{3})) << "the letter counts on the last day kept";
}

TEST_F(Diary, ValuesTheGameNeverWritesArePassedOver) {
  struct Saved {
    const char* key;
    int value;
  };
  const Saved saved[] = {
      {"PlayedDay1", 20000},  {"PlayedDayLetters1", 1 << 4},
      {"PlayedDay2", -5},                                 // negative: no day
      {"PlayedDay3", 19990},                              // before the day above it
      {"PlayedDay4", 20001},  {"PlayedDayLetters4", -1},  // bits of no letter
      {"PlayedDay5", 0},      {"PlayedDayLetters5", 7},
      {"PlayedDay9", 20002},  {"PlayedDayLetters9", 1 << 30},  // past the 28 letters
      {"PlayedDay31", 20009},                                  // past the days kept
  };
  for (const Saved& s : saved) prefs.set_int(s.key, s.value);
  const std::vector<PlayedDay> d = played_days(prefs);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].day, 20000);
  EXPECT_EQ(d[0].letters, (std::vector<int>{5}));
  EXPECT_EQ(d[1].day, 20001);
  EXPECT_TRUE(d[1].letters.empty());
  EXPECT_EQ(d[2].day, 20002);
  EXPECT_TRUE(d[2].letters.empty());
  // A new day tidies the slots: the days kept, in order, from the first slot.
  note_letter_finished(prefs, 20002, 6);
  EXPECT_EQ(days(), (std::vector<int>{20000, 20001, 20002}));
  EXPECT_EQ(prefs.get_int("PlayedDayLetters3"), 1 << 5);
  EXPECT_EQ(prefs.get_int("PlayedDay4"), 0);
}

TEST_F(Diary, LettersAreBegunInTurnOnce) {
  prefs.set_int("LetterBegun9", -3);  // never written by the game: not begun
  note_letter_begun(prefs, 7);
  note_letter_begun(prefs, 3);
  note_letter_begun(prefs, 7);
  note_letter_begun(prefs, 9);
  note_letter_begun(prefs, 0);
  note_letter_begun(prefs, 29);
  EXPECT_EQ(letter_begun(prefs, 7), 1);
  EXPECT_EQ(letter_begun(prefs, 3), 2);
  EXPECT_EQ(letter_begun(prefs, 9), 3);
  EXPECT_EQ(letter_begun(prefs, 1), 0);
  EXPECT_FALSE(prefs.has_key("LetterBegun0"));
  EXPECT_FALSE(prefs.has_key("LetterBegun29"));
}

TEST_F(Diary, AnOrderAtTheTopOfTheRangeStopsCountingInsteadOfOverflowing) {
  prefs.set_int("LetterBegun4", 2147483647);
  note_letter_begun(prefs, 5);
  EXPECT_EQ(letter_begun(prefs, 4), 0) << "a value the game never writes";
  EXPECT_EQ(letter_begun(prefs, 5), 1);
}

TEST_F(Diary, ErasingProgressKeepsTheDiary) {
  note_letter_finished(prefs, 20000, 2);
  note_letter_begun(prefs, 2);
  erase_progress(prefs);
  EXPECT_EQ(days(), (std::vector<int>{20000}));
  EXPECT_EQ(letter_begun(prefs, 2), 1);
}

}  // namespace
}  // namespace game
