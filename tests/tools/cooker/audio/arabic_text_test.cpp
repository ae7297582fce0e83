/*
 * Checks the text helpers that prepare vowelled Arabic for the speech synthesiser.
 * arabic_for_speech rewrites a text into the form to be spoken, vowelling_problem describes a
 * letter left without a vowel and is empty when there is none, and strip_tashkeel takes the marks
 * off again. The first three tests compare strings alone. The last one passes the speech form to
 * espeak-ng and compares the phonemes, so it needs that program with its Arabic voice installed.
 */
#include "tools/cooker/audio/arabic_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/cooker/audio/program_runner.h"

namespace cooker {
namespace {

// Written as escapes because two marks on one letter look the same in either order, while several
// cases turn on whether the shadda or the vowel comes first.
const std::string kFatha = "\u064E", kDamma = "\u064F", kKasra = "\u0650", kShadda = "\u0651", kSukun = "\u0652";

TEST(VoiceArabicText, SpeechFormSaysItTheSynthesisersWay) {
  // Rows are compared code by code, so the order of marks counts. The article depends on what
  // precedes it: at the start or after "!" its alef stays, but after a joined word it becomes a
  // wasla with a lam, or disappears before a sun letter, which keeps its shadda. A doubled ya is
  // split in two: in سَيَّارَة it becomes a ya with sukun and a ya with fatha, with a tatweel
  // before them because a fatha precedes.
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"shadda moves before the vowel", "إِوَز" + kFatha + kShadda + "ة", "إِوَز" + kShadda + kFatha + "ه" + kSukun},
      {"shadda already first stays", "إِوَز" + kShadda + kFatha + "ة", "إِوَز" + kShadda + kFatha + "ه" + kSukun},
      {"no shadda on the sun letter after al-", "الت" + kShadda + kFatha + "اء", "الت" + kFatha + "اء" + kSukun},
      {"but ta, which espeak says single, keeps it", "الط" + kShadda + kFatha + "اء",
       "الط" + kShadda + kFatha + "اء" + kSukun},
      {"a shadda elsewhere in the word is kept", "الت" + kFatha + "ف" + kShadda + kFatha + "اح",
       "الت" + kFatha + "ف" + kShadda + kFatha + "اح" + kSukun},
      {"a joined article before a moon letter takes a wasla", "حَرْفُ البَاء", "حَرْفُ ٱلْبَاء" + kSukun},
      {"a joined article before a sun letter is the doubled letter", "حَرْفُ الت" + kShadda + kFatha + "اء",
       "حَرْفُ ت" + kShadda + kFatha + "اء" + kSukun},
      {"the lam of الَّذِي is that sun letter", "يُشْبِهُ ال" + kShadda + kFatha + "ذِي", "يُشْبِهُ ل" + kShadda + kFatha + "ذِي"},
      {"after a pause the article is said in full", "رَائِع! البَاء", "رَائِع" + kSukun + "! البَاء" + kSukun},
      {"ya and waw after a fatha are kept consonants", "بَيْت لَوْح", "بَـيْت" + kSukun + " لَـوْح" + kSukun},
      {"a doubled ya after a fatha is written as two", "سَيَّارَة", "سَـيْيَارَه" + kSukun},
      {"a doubled ya after a kasra, a doubled waw after a damma", "عَرَبِيَّة قُوَّة", "عَرَبِيْيَه" + kSukun + " قُوْوَه" + kSukun},
      {"pause form of a final ta marbuta", "بَقَرَة", "بَقَرَه" + kSukun},
      {"ta marbuta with its case vowel is kept", "زُجَاجَةُ رَضَاعَة", "زُجَاجَةُ رَضَاعَه" + kSukun},
      {"a bare final consonant gets a sukun", "دِيك", "دِيك" + kSukun},
      {"a final long vowel stays bare", "يُويُو", "يُويُو"},
      {"punctuation and Latin pass through", "رَائِع! ok", "رَائِع" + kSukun + "! ok"},
      {"lone letters with their short vowels stay as they are", "بَ بُ بِ", "بَ بُ بِ"},
  };
  for (const auto& c : cases) EXPECT_EQ(arabic_for_speech(c.in), c.out) << c.what;
}

TEST(VoiceArabicText, FindsLettersLeftWithoutAVowel) {
  // `fine` means that no problem is reported. Letters that may stay bare are a word's last
  // consonant, the article's alef and lam, and letters that lengthen a vowel, as the two waws and
  // the alef show in طَاوُوس. In بطَّة the first letter has no mark, so it is reported even though
  // the next one has two.
  struct Case {
    const char* text;
    bool fine;
  } cases[] = {
      {"أَلِف", true},      {"ألف", false},      {"أَلف", false},          {"بقرة", false},    {"الحُرُوف", true},
      {"طَاوُوس", true},    {"إِبْرِيق", true},     {"هٰذَا حَرْفُ البَاء", true}, {"هٰذا حرف", false}, {"كُمَّثْرَى", true},
      {"جَيِّدٌ جِدًّا!", true}, {"well done", true}, {"رَجُلُ الثَّلْج", true},     {"بطَّة", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vowelling_problem(c.text).empty(), c.fine) << c.text << ": " << vowelling_problem(c.text);
  // The lam is the letter at fault here: the alef has its fatha, and the fa may be bare as the
  // last letter.
  EXPECT_NE(vowelling_problem("أَلف").find("ل"), std::string::npos) << "names the bare letter";
}

TEST(VoiceArabicText, StrippingMarksGivesTheWrittenWord) {
  // The hamza on the alef is part of the letter and stays; just the vowel marks go. The small alef
  // above in هٰذَا counts as a mark too, as do the shadda and the tanwin in جِدًّا.
  EXPECT_EQ(strip_tashkeel("أَلِف"), "ألف");
  EXPECT_EQ(strip_tashkeel("هٰذَا حَرْفُ التَّاءِ"), "هذا حرف التاء");
  EXPECT_EQ(strip_tashkeel("جِدًّا"), "جدا");
}

// What espeak-ng itself makes of the speech form: the faults each rule is there for.
TEST(VoiceArabicText, SynthesiserReadsTheSpeechFormRight) {
  // `phonemes` is in espeak-ng's own notation, where ' marks main stress and , a weaker one. The
  // strings are compared whole, so a change of stress or vowel length fails as well as a wrong
  // letter.
  struct Case {
    std::string vowelled, phonemes;
  } cases[] = {
      {"أَلِف", "?'alif"},                               // not "?'allaf"
      {"دِيك", "d'i:k"},                                // not "-ka", the suffix "your"
      {"بَقَرَة", "baq'aRah"},                            // pause form, not "-at"
      {"إِوَز" + kFatha + kShadda + "ة", "?'iwazz,ah"},  // the fatha survives the shadda
      {"حَرْفُ التَّاء", "H'aRfu t:'a:?"},                  // one doubled t, joined: not "?att'a:?"
      {"الطَّاء", "?at[:'a.:?"},                         // the doubled emphatic t, not "?at['a.:?"
      {"حَرْفُ الطَّاء", "H'aRfu t[:'a.:?"},                // and joined
      {"حَرْفُ البَاء", "H'aRfu lb'a:?"},                  // no glottal stop: not "?alba:?"
      {"حَرْفُ اللَّام", "H'aRful l'a:m"},                  //
      {"البَاء", "?'alba:?"},                           // at the start the glottal stop is said
      {"سَيَّارَة", "sajj'a:Rah"},                         // not "sai:'a:Rat"
      {"هَيَّا", "h'ajja:"},                              // not "h'ai:,a:"
      {"جَيِّد", "dZ'ajji:d"},                            // not "dZ'ai:d"
      {"عَوَّامَة", "A'awwa:m,ah"},                        // not "A,au:'a:mat"
      {"بَيْت", "b'ajt"},                                // not "ba'it", two syllables
      {"لَيْل", "l'ajl"},                                // not "la'il"
      {"لَوْح", "l'awH"},                                // not "la'uH"
      {"عَيْن", "A'ajn"},                                // not "A'ain"
      {"حَيَوَان", "H'ajaw,a:n"},                         // not "H,ai'au,a:n"
      {"عَرَبِيَّة", "AaR'abi:j,ah"},                       // the ya is said: not "'AaRab,i:t"
      {"زَاي", "z'a:j"},                                // one syllable: not "z'a:i"
  };
  for (const auto& c : cases) {
    // -q makes no sound, -b 1 says the text is UTF-8, -v ar picks the Arabic voice and -x prints
    // the phonemes.
    ProgramRun run = run_program({"espeak-ng", "-q", "-b", "1", "-v", "ar", "-x", arabic_for_speech(c.vowelled)});
    // Fatal, because if the program can't run, the remaining rows would fail for the same reason.
    ASSERT_TRUE(run.ok()) << run.failure;
    // Spaces and line ends around the output are trimmed, while the space between two words stays,
    // as in "H'aRfu lb'a:?".
    std::string said = run.output;
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
    while (!said.empty() && said.front() == ' ') said.erase(0, 1);
    EXPECT_EQ(said, c.phonemes) << c.vowelled;
  }
}

}  // namespace
}  // namespace cooker
