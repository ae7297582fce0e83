#pragma once
// Vowelled Arabic for the speech synthesiser. The voice tables hold correct
// spelling with full tashkeel; espeak-ng wants a few things said its way.
#include <string>

namespace cooker {

// The text espeak-ng reads best:
// - a shadda comes before the vowel on the same letter (editors that
//   normalise put the vowel first, and espeak then drops the vowel);
// - ي and و after a fatha stay consonants (a tatweel between: espeak would
//   say the vowels i and u), and a doubled one is written as two;
// - a sentence-initial "ال" keeps its glottal stop, without the shadda on a
//   sun letter (espeak doubles it itself) except on ط (which it would not);
// - an "ال" after a word joins it: "l-" before a moon letter (alif wasla),
//   the doubled sun letter alone before a sun letter;
// - a word-final ة without a case vowel is said as ه (the pause form "-ah",
//   where espeak would say "-at"), and a bare final consonant gets a sukun.
std::string arabic_for_speech(const std::string& vowelled);

// The text without harakat, shadda, sukun, tanween, superscript alif and tatweel.
std::string strip_tashkeel(const std::string& text);

// Empty when every word is vowelled, otherwise what is missing and where:
// each letter but a word's last needs a mark, except alif and alif maqsura,
// و after damma and ي after kasra (long vowels) and the lam of "ال".
std::string vowelling_problem(const std::string& text);

}  // namespace cooker
