/*
 * Reads the four voice tables, checks them against the letters table and flattens them into one
 * line per clip and language. Settings come first, because their languages decide which columns
 * the words and phrases must have. Rows are then checked one by one and indexed by ordinal, word
 * or id, and a second pass checks that nothing the letters table needs is absent from those
 * indexes. Only then are lines built, so the lookups made for the letters' names and words rely on
 * checks already passed. The first mistake throws, so no partial result is returned.
 */
#include "tools/cooker/audio/voice_tables.h"

#include <map>
#include <set>

#include "tools/cooker/audio/arabic_text.h"
#include "tools/cooker/audio/text_table.h"
#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

constexpr const char* kLetterNameLang = "ar";
// Optional column of letters.tsv: the letter with each short vowel (بَ بُ بِ).
constexpr const char* kLetterSoundsColumn = "sounds";

// std::stoi stops at the first character it cannot use, so "12x" gives 12 with used == 2 while the
// cell has 3 characters, and is refused. Text with no number and values too large for int throw
// inside the try, are swallowed there and end in the same CookError.
int to_int(const TextTable& t, const TableRow& row, const std::string& column) {
  const std::string& cell = row.cells[static_cast<std::size_t>(t.column(column))];
  try {
    std::size_t used = 0;
    int v = std::stoi(cell, &used);
    if (used == cell.size()) return v;
  } catch (...) {
  }
  throw CookError{t.file.string(), row.line, column + " \"" + cell + "\" is not a whole number"};
}

// The column must be known to exist: column() is negative for an absent one, and the cast would
// turn that into a huge index. Required columns are named when the table is read; the language
// columns and the optional one are tested before use. The reference points into the row and lives
// as long as it does.
const std::string& cell(const TextTable& t, const TableRow& row, const std::string& column) {
  return row.cells[static_cast<std::size_t>(t.column(column))];
}

// "بَ بُ بِ": every lone letter among the sounds (split at spaces and
// commas) carries a fatha, damma or kasra; a longer word (the letter's name
// said first) is checked as any text is.
bool each_sound_ends_in_a_short_vowel(const std::string& text) {
  // Compares the two UTF-8 bytes: U+064B is D9 8B, U+0652 is D9 92 and U+0670 is D9 B0. It reads
  // the byte after `at`, so the caller makes sure there is one.
  auto is_mark = [](const std::string& s, std::size_t at) {  // U+064B..U+0652, U+0670
    const auto a = static_cast<unsigned char>(s[at]), b = static_cast<unsigned char>(s[at + 1]);
    return (a == 0xD9 && b >= 0x8B && b <= 0x92) || (a == 0xD9 && b == 0xB0);
  };
  // Fatha, damma and kasra are D9 8E, D9 8F and D9 90. A sukun (D9 92) or a tanwin (D9 8B to D9
  // 8D) falls outside the range and does not count.
  auto ends_in_short_vowel = [](const std::string& s) {  // U+064E..U+0650
    return s.size() >= 2 && static_cast<unsigned char>(s[s.size() - 2]) == 0xD9 &&
           static_cast<unsigned char>(s.back()) >= 0x8E && static_cast<unsigned char>(s.back()) <= 0x90;
  };
  // Steps through the UTF-8 text by the length its lead byte gives and counts what is not a mark.
  // For بَ the bytes are D8 A8 D9 8E: the first pair counts, the second is a mark, so the result
  // is one letter.
  auto lone_letter = [&](const std::string& s) {
    int letters = 0;
    for (std::size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (!(len == 2 && i + 1 < s.size() && is_mark(s, i))) ++letters;
      i += len;
    }
    return letters == 1;
  };
  std::string sound;
  std::size_t sounds = 0;
  // i runs up to and including text.size(), so that the end of the text closes the last sound just
  // as a separator would. Several separators in a row leave `sound` empty and are passed over.
  for (std::size_t i = 0; i <= text.size();) {
    const bool comma = text.compare(i, 2, "\xd8\x8c") == 0;  // the Arabic comma
    if (i == text.size() || text[i] == ' ' || text[i] == ',' || comma) {
      if (!sound.empty()) {
        if (lone_letter(sound) && !ends_in_short_vowel(sound)) return false;
        ++sounds;
      }
      sound.clear();
      // The Arabic comma takes two bytes; stepping over one would leave its second byte at the
      // start of the next sound.
      i += comma ? 2 : 1;
      continue;
    }
    sound += text[i++];
  }
  // Text made of separators alone has no sound in it and is refused.
  return sounds > 0;
}

// n for "complete_<n>" or "learned_<n>" of a letter 1..28, else 0.
int letter_of(const std::string& id) {
  // Tries the second prefix only when the first does not fit. One or two digits may follow, so n
  // stays below 100: "complete_12" gives 12, while "complete_", "complete_123" and "learned_29"
  // give 0.
  std::string prefix = "complete_";
  if (id.rfind(prefix, 0) != 0) prefix = "learned_";
  if (id.rfind(prefix, 0) != 0 || id.size() == prefix.size() || id.size() > prefix.size() + 2) return 0;
  int n = 0;
  for (std::size_t i = prefix.size(); i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    n = n * 10 + (id[i] - '0');
  }
  return n >= 1 && n <= 28 ? n : 0;
}

// Names and language codes become parts of clip ids and file paths, so they are held to lowercase
// ASCII letters, digits and underscores, with no separator or dot.
bool valid_name(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Keeps the order of the rows, which later sets the order of languages among the lines. More
// languages than the two required ones may be listed, and each then needs its own column in the
// words and phrases tables.
std::vector<VoiceSettings> read_voices(const std::filesystem::path& file) {
  TextTable t = read_text_table(file, {"lang", "voice", "speed", "pitch", "word_gap"});
  std::vector<VoiceSettings> voices;
  std::set<std::string> seen;
  for (const auto& row : t.rows) {
    VoiceSettings v;
    v.lang = cell(t, row, "lang");
    v.voice = cell(t, row, "voice");
    v.speed = to_int(t, row, "speed");
    v.pitch = to_int(t, row, "pitch");
    v.word_gap = to_int(t, row, "word_gap");
    v.line = row.line;
    if (!valid_name(v.lang) || v.voice.empty())
      throw CookError{file.string(), row.line, "a language needs a lowercase code and an espeak-ng voice"};
    if (!seen.insert(v.lang).second)
      throw CookError{file.string(), row.line, "language " + v.lang + " is listed twice"};
    if (v.speed < 80 || v.speed > 450 || v.pitch < 0 || v.pitch > 99 || v.word_gap < 0)
      throw CookError{file.string(), row.line, "speed must be 80..450, pitch 0..99, word_gap 0 or more"};
    voices.push_back(v);
  }
  for (const char* lang : {"en", "ar"})
    if (!seen.count(lang)) throw CookError{file.string(), 0, std::string("no voice for language ") + lang};
  return voices;
}

// Checks one spoken text; `written` is the unvowelled form it must match (empty: free text).
void check_text(const TextTable& t, const TableRow& row, const std::string& lang, const std::string& written) {
  // Text made of spaces alone counts as empty.
  const std::string& text = cell(t, row, lang);
  if (text.find_first_not_of(' ') == std::string::npos)
    throw CookError{t.file.string(), row.line, "the " + lang + " text is empty"};
  if (lang != "ar") return;
  std::string problem = vowelling_problem(text);
  if (!problem.empty()) throw CookError{t.file.string(), row.line, "not fully vowelled: " + problem};
  // Taking the marks off must give back the written form exactly, so a letter mistyped while
  // adding vowels is caught here and not first heard in a clip.
  if (!written.empty() && strip_tashkeel(text) != written)
    throw CookError{t.file.string(), row.line,
                    "\"" + text + "\" without its marks is \"" + strip_tashkeel(text) + "\", not \"" + written + "\""};
}

// Holds the parsed tables for the whole load. The indexes built from them keep pointers to their
// rows, so the tables must not be copied over or have rows added while those indexes are in use.
struct Tables {
  TextTable letters, words, phrases;
};

// Letter names are Arabic words, said by the Arabic voice in every language
// (an English voice says ت and ط, ح and ه alike): their table has only "ar".
void require_language_columns(const Tables& tables, const std::vector<VoiceSettings>& voices) {
  // Has to run before the rows are checked, because cell() does not test whether a language's
  // column exists.
  for (const TextTable* t : {&tables.words, &tables.phrases})
    for (const auto& v : voices)
      if (t->column(v.lang) < 0) throw CookError{t->file.string(), 1, "no column for language " + v.lang};
  if (tables.letters.column(kLetterNameLang) < 0)
    throw CookError{tables.letters.file.string(), 1, std::string("no column ") + kLetterNameLang};
}

}  // namespace

// Gives a pointer into `voices`, valid until that vector changes, or null when the language is not
// listed.
const VoiceSettings* VoiceTables::settings_for(const std::string& lang) const {
  for (const auto& v : voices)
    if (v.lang == lang) return &v;
  return nullptr;
}

const std::vector<std::string>& required_phrase_ids() {
  static const std::vector<std::string> ids = {"menu",
                                               "selection",
                                               "great_you_did_it",
                                               "praise_1",
                                               "instruction_build_letter",
                                               "instruction_choose_letter",
                                               "instruction_build_animal",
                                               "instruction_match_pictures",
                                               "instruction_find_places"};
  return ids;
}

VoiceTables load_voice_tables(const std::filesystem::path& voice_dir, const LettersTable& letters) {
  VoiceTables out;
  std::filesystem::path voices_file = voice_dir / "voices.tsv";
  out.voices = read_voices(voices_file);
  Tables t{read_text_table(voice_dir / "letters.tsv", {"ordinal", "letter"}),
           read_text_table(voice_dir / "words.tsv", {"word"}), read_text_table(voice_dir / "phrases.tsv", {"id"})};
  require_language_columns(t, out.voices);

  // Letter names by ordinal.
  std::map<int, const TableRow*> by_ordinal;
  // First direction of the check: each row must belong to a known letter. The range test comes
  // before the lookup because ordinal n is read at index n - 1, so 0 or a number past the end
  // would index outside the table.
  for (const auto& row : t.letters.rows) {
    int n = to_int(t.letters, row, "ordinal");
    if (n < 1 || n > static_cast<int>(letters.rows.size()))
      throw CookError{t.letters.file.string(), row.line, "no letter has the ordinal " + std::to_string(n)};
    // emplace leaves an existing entry alone and reports false, which is how a repeated ordinal
    // shows.
    if (!by_ordinal.emplace(n, &row).second)
      throw CookError{t.letters.file.string(), row.line, "letter " + std::to_string(n) + " is listed twice"};
    const LetterRow& letter = letters.rows[static_cast<std::size_t>(n - 1)];
    if (cell(t.letters, row, "letter") != letter.letter)
      throw CookError{t.letters.file.string(), row.line,
                      "letter " + std::to_string(n) + " is " + letter.letter + " in " + letters.file.string()};
    check_text(t.letters, row, kLetterNameLang, letter.name_ar);
    if (t.letters.column(kLetterSoundsColumn) >= 0) {
      check_text(t.letters, row, kLetterSoundsColumn, "");
      if (!each_sound_ends_in_a_short_vowel(cell(t.letters, row, kLetterSoundsColumn)))
        throw CookError{t.letters.file.string(), row.line,
                        "each of the letter's sounds needs its short vowel (fatha, damma, kasra)"};
    }
  }

  // Words by their unvowelled spelling.
  std::map<std::string, const TableRow*> by_word;
  for (const auto& row : t.words.rows) {
    const std::string& word = cell(t.words, row, "word");
    if (!by_word.emplace(word, &row).second)
      throw CookError{t.words.file.string(), row.line, "the word " + word + " is listed twice"};
    // The Arabic text must match the row's own key once its marks are gone; other languages are
    // translations and have no written form to match.
    for (const auto& v : out.voices) check_text(t.words, row, v.lang, v.lang == "ar" ? word : "");
  }

  std::map<std::string, const TableRow*> by_id;
  for (const auto& row : t.phrases.rows) {
    const std::string& id = cell(t.phrases, row, "id");
    if (!valid_name(id))
      throw CookError{t.phrases.file.string(), row.line,
                      "the id \"" + id + "\" must be lowercase letters, digits and _"};
    // These prefixes are used for the names generated further down. A phrase called "letter_1"
    // would get the same clip id as the name of letter 1.
    if (id.rfind("letter_", 0) == 0 || id.rfind("sounds_", 0) == 0 || id.rfind("animal_", 0) == 0 ||
        id.rfind("p3_", 0) == 0 || id.rfind("p4_", 0) == 0)
      throw CookError{t.phrases.file.string(), row.line, "the id " + id + " belongs to the letters and words tables"};
    if (!by_id.emplace(id, &row).second)
      throw CookError{t.phrases.file.string(), row.line, "the id " + id + " is listed twice"};
    for (const auto& v : out.voices) {
      check_text(t.phrases, row, v.lang, "");
      // The placeholder needs a letter to stand for, and only an id that letter_of can read
      // supplies one.
      if (cell(t.phrases, row, v.lang).find(kLetterNamePlaceholder) != std::string::npos && letter_of(id) == 0)
        throw CookError{
            t.phrases.file.string(), row.line,
            std::string(kLetterNamePlaceholder) + " is a letter's name: only complete_<n> and learned_<n> say one"};
    }
  }

  // Second direction: each letter must have its name, its completion speech and an entry for its
  // animal and puzzle words. A learned_<n> phrase is not demanded here.
  for (const auto& letter : letters.rows) {
    if (!by_ordinal.count(letter.ordinal))
      throw CookError{t.letters.file.string(), 0,
                      "no name for letter " + std::to_string(letter.ordinal) + " " + letter.letter};
    std::string complete = "complete_" + std::to_string(letter.ordinal);
    if (!by_id.count(complete)) throw CookError{t.phrases.file.string(), 0, "no completion speech " + complete};
    auto need_word = [&](const Word& w) {
      if (!by_word.count(w.arabic))
        throw CookError{t.words.file.string(), 0,
                        "no entry for " + w.arabic + " (" + w.english + ", " + letters.file.string() + " line " +
                            std::to_string(letter.line) + ")"};
    };
    need_word(letter.animal);
    for (const auto& w : letter.puzzle3) need_word(w);
    for (const auto& w : letter.puzzle4) need_word(w);
  }
  for (const auto& id : required_phrase_ids())
    if (!by_id.count(id)) throw CookError{t.phrases.file.string(), 0, "no phrase " + id};

  // Lines are grouped by language, and a new group repeats the same clip names, so the language is
  // what tells the ids apart.
  for (const auto& v : out.voices) {
    // The speaker defaults to the clip's language, and the column read defaults to the speaker.
    // For "letter_1" in English the speaker is given as "ar", so lang stays "en" while both voice
    // and text are Arabic; the sounds override the column as well.
    auto add = [&](const TextTable& table, const TableRow& row, std::string name, bool uses_letters,
                   const std::string& speaker = {}, const std::string& column = {}) {
      VoiceLine line;
      line.lang = v.lang;
      line.speaker = speaker.empty() ? v.lang : speaker;
      line.name = std::move(name);
      line.text = cell(table, row, column.empty() ? line.speaker : column);
      line.table = table.file;
      line.row = row.line;
      // The voices file is an input of each line, so a changed speed or pitch redoes the clips.
      // Words also depend on the letters table, which decides what word stands behind a name such
      // as "p3_5_2".
      line.inputs = {table.file, voices_file};
      if (uses_letters) line.inputs.push_back(letters.file);
      out.lines.push_back(std::move(line));
    };
    // The map is sorted by ordinal, so the order of rows in the table does not affect the order of
    // these lines.
    for (const auto& [n, row] : by_ordinal) add(t.letters, *row, "letter_" + std::to_string(n), false, kLetterNameLang);
    // The letter's three short sounds, also said by the Arabic voice in both languages.
    if (t.letters.column(kLetterSoundsColumn) >= 0)
      for (const auto& [n, row] : by_ordinal)
        add(t.letters, *row, "sounds_" + std::to_string(n), false, kLetterNameLang, kLetterSoundsColumn);
    // Clips are named by their place, not by the word: "p3_5_2" is the second puzzle3 word of
    // letter 5. A word used in two places therefore gets a line for each.
    for (const auto& letter : letters.rows) {
      std::string n = std::to_string(letter.ordinal);
      add(t.words, *by_word.at(letter.animal.arabic), "animal_" + n, true);
      for (std::size_t k = 0; k < letter.puzzle3.size(); ++k)
        add(t.words, *by_word.at(letter.puzzle3[k].arabic), "p3_" + n + "_" + std::to_string(k + 1), true);
      for (std::size_t k = 0; k < letter.puzzle4.size(); ++k)
        add(t.words, *by_word.at(letter.puzzle4[k].arabic), "p4_" + n + "_" + std::to_string(k + 1), true);
    }
    for (const auto& row : t.phrases.rows) {
      const std::string& id = cell(t.phrases, row, "id");
      add(t.phrases, row, id, false);
      // Amends the line just added. The name is taken from the Arabic column whatever the
      // language, and the letters table joins the inputs so that a corrected name redoes the
      // speech.
      if (int n = letter_of(id)) {
        out.lines.back().letter_name = cell(t.letters, *by_ordinal.at(n), kLetterNameLang);
        out.lines.back().inputs.push_back(t.letters.file);
      }
    }
  }
  return out;
}

}  // namespace cooker
