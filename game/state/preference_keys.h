#pragma once
// Every key the game saves, spelled as the saved files spell them: the four
// progress families (each followed by the letter ordinal), the language, the
// two sound switches and the rating.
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
};

}  // namespace game
