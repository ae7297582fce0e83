#pragma once
// Names of the saved keys that several screens share: the four progress
// families (each followed by the letter ordinal) and the language.
namespace game {

class PreferenceKeys {
 public:
  static constexpr const char* kAlphabetProgress1 = "AlphabetProgress1";
  static constexpr const char* kAlphabetProgress2 = "AlphabetProgress2";
  static constexpr const char* kAlphabetProgress3 = "AlphabetProgress3";
  static constexpr const char* kAlphabetProgress4 = "AlphabetProgress4";
  static constexpr const char* kLanguage = "Language";
};

}  // namespace game
