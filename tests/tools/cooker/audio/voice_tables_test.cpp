/*
 * Checks that the voice tables give every clip the game asks for, and that a broken table is
 * reported by file and row. It works on texts and ids alone and synthesises no sound. The real
 * tables are loaded together with the letters table, and their ids are gathered into a set. That
 * set is held against the numbered letters, then, joined by the sound recipes' ids, against the
 * clip table in ASSET_IDS.md. The last test loads scratch copies with one line changed and expects
 * a CookError for each.
 */
#include "tools/cooker/audio/voice_tables.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/tools/cooker/audio/audio_test_support.h"
#include "tools/cooker/audio/sound_recipe.h"

namespace cooker {
namespace {

using test_support::TempFolder;
using testing::content_dir;
using testing::real_letters;

std::set<std::string> ids_of(const VoiceTables& tables) {
  std::set<std::string> ids;
  // insert() reports whether the id was new, so a repeat fails the test here; in the returned set
  // it would no longer show.
  for (const auto& line : tables.lines) EXPECT_TRUE(ids.insert(line.id()).second) << "repeated id " << line.id();
  return ids;
}

// A simpler rule than the cooker's own check: a spoken Arabic word carries at least one harakah.
bool every_arabic_word_has_a_harakah(const std::string& text) {
  std::u32string word;
  auto decode = [](const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
      auto c = static_cast<unsigned char>(s[i]);
      // The lead byte alone gives the length of the sequence, so the text must be well-formed
      // UTF-8. For example ب is D8 A8: 0xD8 gives two bytes and 0x18, then 0x18 << 6 | 0x28 is
      // 0x628.
      int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
      for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      out += cp;
      i += static_cast<std::size_t>(n);
    }
    return out;
  };
  // Both flags describe the current word and are cleared at each space. The space added to the
  // text ends the last word, so that it is judged too.
  bool arabic = false, harakah = false;
  for (char32_t c : decode(text) + U" ") {
    if (c == U' ') {
      // A word without Arabic letters passes, and so does a lone punctuation mark. أرنب fails
      // because it has letters and no mark, while أَرْنَب passes.
      if (arabic && !harakah) return false;
      arabic = harakah = false;
    } else if (c >= 0x0621 && c <= 0x064A) {
      arabic = true;
    } else if ((c >= 0x064B && c <= 0x0652) || c == 0x0670) {
      // This range holds shadda and sukun as well as the short vowels, so any one of them is
      // enough for the word.
      harakah = true;
    }
  }
  return true;
}

TEST(VoiceTables, EveryLetterWordAndPhraseIsSpokenInBothLanguages) {
  VoiceTables tables = load_voice_tables(content_dir() / "voice", real_letters());
  std::set<std::string> ids = ids_of(tables);
  for (const char* lang : {"en", "ar"}) {
    std::string v = std::string("voice/") + lang + "/";
    // Seven names for 28 letters in two languages make 392 ids. Of the p3_ and p4_ ids only the
    // first and last number are asked for, not those between.
    for (int n = 1; n <= 28; ++n) {
      std::string s = std::to_string(n);
      for (const std::string& name : {"letter_" + s, "complete_" + s, "animal_" + s, "p3_" + s + "_1", "p3_" + s + "_3",
                                      "p4_" + s + "_1", "p4_" + s + "_4"})
        EXPECT_TRUE(ids.count(v + name)) << v + name;
    }
  }
  for (const auto& line : tables.lines) {
    // Checked on its own because an empty text has no word that could fail the harakah rule.
    EXPECT_FALSE(line.text.empty()) << line.id();
    if (line.lang == "ar") {
      EXPECT_TRUE(every_arabic_word_has_a_harakah(line.text)) << line.id() << ": " << line.text;
    }
  }
  // The letter-1 clips say alif, and the words follow the letters table's rows.
  auto text_of = [&](const std::string& id) {
    for (const auto& line : tables.lines)
      if (line.id() == id) return line.text;
    // An unknown id gives an empty text, so the comparison that asked for it fails.
    return std::string();
  };
  EXPECT_EQ(text_of("voice/ar/letter_1"), "أَلِف");
  // Letter names are said by the Arabic voice in the English game too.
  EXPECT_EQ(text_of("voice/en/letter_16"), "طَاء");
  // With no such line this loop would check nothing, but the id loop above already demands
  // complete_16.
  for (const auto& line : tables.lines) {
    if (line.id() == "voice/en/complete_16") {
      EXPECT_EQ(line.letter_name, "طَاء") << "what its {name} says";
    }
  }
  // The speaker can differ from the game's language: voice/en/letter_16 needs the Arabic speaker,
  // voice/en/animal_2 the English one.
  for (const auto& line : tables.lines)
    EXPECT_EQ(line.speaker, line.name.rfind("letter_", 0) == 0 || line.name.rfind("sounds_", 0) == 0 ? "ar" : line.lang)
        << line.id();
  // A letter's three short sounds, in both games.
  EXPECT_EQ(text_of("voice/en/sounds_2"), "بَ بُ بِ");
  EXPECT_EQ(text_of("voice/ar/sounds_2"), "بَ بُ بِ");
  EXPECT_EQ(text_of("voice/en/animal_2"), "cow");
  EXPECT_EQ(text_of("voice/en/p4_28_1"), "yacht");
  // The name stands inside a longer speech, here with its article, so it is searched for and not
  // compared whole.
  EXPECT_NE(text_of("voice/ar/complete_2").find("البَاء"), std::string::npos);
}

// The clip table of ASSET_IDS.md, for the first and the last letter, against what the cooker makes.
TEST(VoiceTables, CookedIdsCoverTheAssetTablesClips) {
  std::string doc = test_support::read_text(content_dir() / "ASSET_IDS.md");
  std::size_t from = doc.find("## Clips");
  ASSERT_NE(from, std::string::npos);
  // Cuts out the section up to the next heading of the same level. If none follows, find() returns
  // npos, and the count is still large enough for substr() to run to the end.
  std::string clips = doc.substr(from, doc.find("\n## ", from + 1) - from);

  std::set<std::string> made = ids_of(load_voice_tables(content_dir() / "voice", real_letters()));
  for (const auto& entry : std::filesystem::directory_iterator(content_dir() / "sounds"))
    if (entry.path().extension() == ".tsv") made.insert(read_sound_recipe(entry.path()).id());

  std::vector<std::string> wanted;
  // Takes the first two cells of a table row. Each match begins at the line break before its row
  // and stops at the bar after the second cell, which leaves the next line break for the next row.
  std::regex row(R"(\n\| (.+?) \| (.+?) \|)");
  for (std::sregex_iterator it(clips.begin(), clips.end(), row), end; it != end; ++it) {
    // Copied into strings of their own, because the iterators below keep pointing into the text
    // they search.
    std::string ids = (*it)[1], what = (*it)[2];
    std::vector<std::string> patterns;
    std::regex code("`([^`]+)`");
    for (std::sregex_iterator c(ids.begin(), ids.end(), code); c != end; ++c) patterns.push_back((*c)[1]);
    std::vector<std::string> names;  // the names listed in the "what" column, for <name>
    for (std::sregex_iterator c(what.begin(), what.end(), code); c != end; ++c) names.push_back((*c)[1]);
    for (std::string p : patterns) {
      std::vector<std::string> expanded = {p};
      // Replaces the first `key` in each pattern by every value in turn and passes on patterns
      // without it. The calls multiply: a pattern with both <lang> and <n> becomes four ids, en
      // and ar with 1 and 28 each.
      auto expand = [&](const std::string& key, const std::vector<std::string>& values) {
        std::vector<std::string> next;
        for (const auto& e : expanded) {
          std::size_t at = e.find(key);
          if (at == std::string::npos) {
            next.push_back(e);
            continue;
          }
          // Works on a fresh copy of the pattern, so that each value replaces the placeholder and
          // not the value before it.
          for (const auto& v : values) next.push_back(std::string(e).replace(at, key.size(), v));
        }
        expanded = next;
      };
      expand("<lang>", {"en", "ar"});
      expand("<n>", {"1", "28"});
      // Takes the highest number of the group, 3 for p3_ and 4 for p4_, and 1 for other patterns.
      expand("<k>", {p.find("p3_") != std::string::npos ? "3" : p.find("p4_") != std::string::npos ? "4" : "1"});
      // Without names to put in, expand() would drop the pattern altogether. Skipping it keeps the
      // placeholder, and the prefix check below deals with it.
      if (p.find("<name>") != std::string::npos && !names.empty()) expand("<name>", names);
      for (const auto& e : expanded) wanted.push_back(e);
    }
  }
  // If the table's layout changed and no row matched, the loop below would pass without checking
  // anything.
  ASSERT_GT(wanted.size(), 30u) << "the clip table was not found";
  for (const auto& id : wanted) {
    std::size_t open = id.find('<');
    if (open == std::string::npos) {
      EXPECT_TRUE(made.count(id)) << "nothing makes " << id;
    } else {  // instruction_<name>: any instruction will do
      std::string prefix = id.substr(0, open);
      EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const std::string& m) { return m.rfind(prefix, 0) == 0; }))
          << "nothing makes " << id;
    }
  }
}

TEST(VoiceTables, ProblemsNameTheTableAndRow) {
  struct Case {
    const char* what;
    const char* table;
    int line;                 // line to replace in that table (1 is the header)
    std::string replacement;  // empty: the line is dropped
    int want_row;             // 0: about the table as a whole
    const char* want_in_message;
  } cases[] = {
      {"an unvowelled word", "words.tsv", 2, "أرنب\tأرنب\trabbit", 2, "vowel"},
      {"a half-vowelled letter name", "letters.tsv", 2, "1\tا\tأَلف\tأَ أُ إِ", 2, "vowel"},
      {"unvowelled short sounds", "letters.tsv", 3, "2\tب\tبَاء\tب ب ب", 3, "vowel"},
      {"a vowelled form of another word", "words.tsv", 3, "أسد\tأَرْنَب\tlion", 3, "أسد"},
      {"a word of the letters table left out", "words.tsv", 2, "", 0, "أرنب"},
      {"a repeated phrase id", "phrases.tsv", 3, "menu\tمَرْحَبًا!\tHello!", 3, "twice"},
      {"a completion speech left out", "phrases.tsv", 43, "", 0, "complete_28"},
      {"an empty letter name", "letters.tsv", 29, "28\tي\t\tيَ يُ يِ", 29, "empty"},
      {"an empty English text", "phrases.tsv", 2, "menu\tمَرْحَبًا!\t", 2, "empty"},
      {"a letter's name in a phrase of no letter", "phrases.tsv", 2, "menu\tمَرْحَبًا!\tHello {name}!", 2, "complete_"},
      {"a cell too many", "words.tsv", 4, "أناناس\tأَنَانَاس\tpineapple\tx", 4, "cells"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    // A fresh copy for each case, so the one changed line is all that differs from the real
    // tables.
    std::filesystem::path dir = testing::copy_voice_tables(folder);
    testing::replace_line(dir / c.table, c.line, c.replacement);
    try {
      load_voice_tables(dir, real_letters());
      ADD_FAILURE() << c.what << ": no error";
    } catch (const CookError& e) {
      EXPECT_EQ(e.file, (dir / c.table).string()) << c.what;
      // A dropped line leaves no row to point at, so 0 is wanted and the message has to name what
      // is absent, such as complete_28.
      EXPECT_EQ(e.row, c.want_row) << c.what << ": " << e.message;
      EXPECT_NE(e.message.find(c.want_in_message), std::string::npos) << c.what << ": " << e.message;
    }
  }
}

}  // namespace
}  // namespace cooker
