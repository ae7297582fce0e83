#pragma once
// The voice tables under content/voice: how each language is spoken
// (voices.tsv) and what is said (letters.tsv, words.tsv, phrases.tsv), turned
// into one line per clip and language.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/cooker/letters_table.h"

namespace cooker {

struct VoiceSettings {
  std::string lang;   // "en", "ar": also the text tables' column in that language
  std::string voice;  // espeak-ng voice, e.g. "en-us+f3"
  int speed = 150;    // words per minute
  int pitch = 50;     // 0..99
  int word_gap = 0;   // extra pause between words, in units of 10 ms
  int line = 0;
};

struct VoiceLine {
  std::string lang;             // the clip's language, as in its id
  std::string speaker;          // whose voice says it: lang, but "ar" for the letter names
  std::string name;             // "letter_1", "p3_5_2", "praise_1"...
  std::string text;             // as written in the table (Arabic fully vowelled)
  std::string letter_name;      // what "{name}" in a completion speech says (the Arabic voice)
  std::filesystem::path table;  // where the text comes from, for messages
  int row = 0;
  std::vector<std::filesystem::path> inputs;  // files whose change redoes the clip

  std::string id() const { return "voice/" + lang + "/" + name; }
};

// In complete_<n>, the letter's name, said by the Arabic voice: an English
// voice says ت and ط, ك and ق alike.
constexpr const char* kLetterNamePlaceholder = "{name}";

struct VoiceTables {
  std::vector<VoiceSettings> voices;
  std::vector<VoiceLine> lines;  // languages in the order of voices.tsv, then letters, words, phrases

  const VoiceSettings* settings_for(const std::string& lang) const;
};

// Phrases every game needs besides the per-letter ones (complete_<n>).
const std::vector<std::string>& required_phrase_ids();

// Reads the tables under `voice_dir` and checks them against the letters
// table: every letter and word has an entry whose Arabic, without its marks,
// is the word as the letters table writes it, every Arabic text is vowelled,
// no id or word repeats. Throws CookError naming the table and row.
VoiceTables load_voice_tables(const std::filesystem::path& voice_dir, const LettersTable& letters);

}  // namespace cooker
