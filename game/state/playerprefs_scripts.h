#pragma once
// Names of the saved keys that several screens share: the four progress
// families (each followed by the letter ordinal) and the language.
namespace game {

class PlayerprefsScripts {
 public:
  static constexpr const char* AlphabetProgress1 = "AlphabetProgress1";
  static constexpr const char* AlphabetProgress2 = "AlphabetProgress2";
  static constexpr const char* AlphabetProgress3 = "AlphabetProgress3";
  static constexpr const char* AlphabetProgress4 = "AlphabetProgress4";
  static constexpr const char* Language = "Language";
};

}  // namespace game
