/*
 * Checks the Arabic text helpers on short words: the form sent to the synthesiser, the search for
 * letters without a vowel, and the removal of vowel marks. Those tests compare strings alone. The
 * last one feeds the speech form to the real espeak-ng program, so it needs that program and its
 * Arabic voice on the machine.
 */
#include "tools/cooker/audio/arabic_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/cooker/audio/program_runner.h"

namespace cooker {
namespace {

// Named marks keep their order visible in the cases: two marks on one letter look the same on
// screen whichever comes first, yet the strings differ.
const std::string kFatha = "\u064E", kDamma = "\u064F", kKasra = "\u0650", kShadda = "\u0651", kSukun = "\u0652";

TEST(VoiceArabicText, SpeechFormSaysItTheSynthesisersWay) {
  // The first two cases differ only in mark order and must give the same output. Both also end in
  // ta marbuta, which becomes ha with a sukun.
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"shadda moves before the vowel", "إِوَز" + kFatha + kShadda + "ة", "إِوَز" + kShadda + kFatha + "ه" + kSukun},
      {"shadda already first stays", "إِوَز" + kShadda + kFatha + "ة", "إِوَز" + kShadda + kFatha + "ه" + kSukun},
      {"no shadda on the sun letter after al-", "الت" + kShadda + kFatha + "اء", "الت" + kFatha + "اء" + kSukun},
      {"a shadda elsewhere in the word is kept", "الت" + kFatha + "ف" + kShadda + kFatha + "اح",
       "الت" + kFatha + "ف" + kShadda + kFatha + "اح" + kSukun},
      {"pause form of a final ta marbuta", "بَقَرَة", "بَقَرَه" + kSukun},
      {"ta marbuta with its case vowel is kept", "زُجَاجَةُ رَضَاعَة", "زُجَاجَةُ رَضَاعَه" + kSukun},
      {"a bare final consonant gets a sukun", "دِيك", "دِيك" + kSukun},
      {"a final long vowel stays bare", "يُويُو", "يُويُو"},
      {"punctuation and Latin pass through", "رَائِع! ok", "رَائِع" + kSukun + "! ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(arabic_for_speech(c.in), c.out) << c.what;
}

TEST(VoiceArabicText, FindsLettersLeftWithoutAVowel) {
  // A word may end in a bare letter, as the first case does, but the lam inside the third may not
  // be bare. Text without Arabic letters has nothing to report.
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
  // Here the lam is the letter without a mark, so the message must contain it.
  EXPECT_NE(vowelling_problem("أَلف").find("ل"), std::string::npos) << "names the bare letter";
}

TEST(VoiceArabicText, StrippingMarksGivesTheWrittenWord) {
  // Only the marks go: the hamza on the alif is part of the letter and stays.
  EXPECT_EQ(strip_tashkeel("أَلِف"), "ألف");
  EXPECT_EQ(strip_tashkeel("هٰذَا حَرْفُ التَّاءِ"), "هذا حرف التاء");
  EXPECT_EQ(strip_tashkeel("جِدًّا"), "جدا");
}

// What espeak-ng itself makes of the speech form: the faults the rules are there for.
TEST(VoiceArabicText, SynthesiserReadsTheSpeechFormRight) {
  struct Case {
    std::string vowelled, phonemes;
  } cases[] = {
      {"أَلِف", "?'alif"},                               // not "?'allaf"
      {"دِيك", "d'i:k"},                                // not "-ka", the suffix "your"
      {"بَقَرَة", "baq'aRah"},                            // pause form, not "-at"
      {"إِوَز" + kFatha + kShadda + "ة", "?'iwazz,ah"},  // the fatha survives the shadda
      {"حَرْفُ التَّاء", "H'aRfu ?att'a:?"},                // one doubled t, not three
  };
  for (const auto& c : cases) {
    // -q keeps it silent, -b 1 declares the input UTF-8 and -x prints the phonemes, which is the
    // output compared below.
    ProgramRun run = run_program({"espeak-ng", "-q", "-b", "1", "-v", "ar", "-x", arabic_for_speech(c.vowelled)});
    ASSERT_TRUE(run.ok()) << run.failure;
    // The program pads its output with spaces and line ends, so both ends are trimmed before the
    // exact comparison.
    std::string said = run.output;
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
    while (!said.empty() && said.front() == ' ') said.erase(0, 1);
    EXPECT_EQ(said, c.phonemes) << c.vowelled;
  }
}

}  // namespace
}  // namespace cooker
