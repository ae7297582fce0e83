#pragma once
// Vowelled Arabic for the speech synthesiser. The voice tables hold correct
// spelling with full tashkeel; espeak-ng wants a few things said its way.
#include <string>

namespace cooker {

// The text espeak-ng reads best:
// - a shadda comes before the vowel on the same letter (editors that
//   normalise put the vowel first, and espeak then drops the vowel);
// - no shadda on the sun letter after a word-initial "ال" (espeak doubles it
//   itself, so a written shadda makes it triple);
// - a word-final ة without a case vowel is said as ه (the pause form "-ah",
//   where espeak would say "-at").
std::string arabic_for_speech(const std::string& vowelled);

// The text without harakat, shadda, sukun, tanween, superscript alif and tatweel.
std::string strip_tashkeel(const std::string& text);

// Empty when every word is vowelled, otherwise what is missing and where:
// each letter but a word's last needs a mark, except alif and alif maqsura,
// و after damma and ي after kasra (long vowels) and the lam of "ال".
std::string vowelling_problem(const std::string& text);

}  // namespace cooker
