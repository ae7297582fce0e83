#pragma once
// Every key the game saves, spelled as the saved files spell them: the four
// progress families (each followed by the letter ordinal), the language, the
// two sound switches, the rating, the traced letter forms, the diary of
// the days played and the gentle stop.
namespace game {

class PreferenceKeys {
 public:
  static constexpr const char* kAlphabetProgress1 = "AlphabetProgress1";
  static constexpr const char* kAlphabetProgress2 = "AlphabetProgress2";
  static constexpr const char* kAlphabetProgress3 = "AlphabetProgress3";
  static constexpr const char* kAlphabetProgress4 = "AlphabetProgress4";
  static constexpr const char* kLanguage = "Language";
  static constexpr const char* kMusicOff = "bgSoundOff";
  static constexpr const char* kSoundOff = "SoundOff";
  static constexpr const char* kRated = "rated";
  // A letter form traced to its end: the family followed by the ordinal, holding 1.
  static constexpr const char* kAlphabetTraceIsolated = "AlphabetTraceIsolated";
  static constexpr const char* kAlphabetTraceInitial = "AlphabetTraceInitial";
  static constexpr const char* kAlphabetTraceMedial = "AlphabetTraceMedial";
  static constexpr const char* kAlphabetTraceFinal = "AlphabetTraceFinal";
  // The diary of the days played (game/state/play_diary.h): slot k holds a
  // day number, and the letters finished on it as bits; the order each letter
  // was begun in, by ordinal.
  static constexpr const char* kPlayedDay = "PlayedDay";
  static constexpr const char* kPlayedDayLetters = "PlayedDayLetters";
  static constexpr const char* kLetterBegun = "LetterBegun";
  // The gentle stop chosen in the grown-ups' corner: 10, 20 or 30 minutes, 0 for none.
  static constexpr const char* kGentleStopMinutes = "GentleStopMinutes";
};

}  // namespace game
