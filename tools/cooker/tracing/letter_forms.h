#pragma once
// The shapes a letter takes in a word: alone, at the start, in the middle and
// at the end. Six letters never join the letter after them, so they have only
// the isolated and the final form.
#include <optional>
#include <string>
#include <vector>

namespace cooker {

enum class LetterForm { isolated, initial, medial, final };

inline constexpr LetterForm kAllForms[] = {LetterForm::isolated, LetterForm::initial, LetterForm::medial,
                                           LetterForm::final};

const char* form_name(LetterForm form);  // "isolated", "initial", "medial", "final"
std::optional<LetterForm> form_from_name(const std::string& name);

// Whether the letter (one code point, UTF-8) joins the letter after it.
bool joins_left(const std::string& letter);
// The forms a letter has, in the order they are traced.
std::vector<LetterForm> forms_of(const std::string& letter);

// The letter as text that shapes into the form: zero-width joiners on the
// sides where the form joins.
std::string shaped_text(const std::string& letter, LetterForm form);

// Where a form of a letter occurs in a word: the text before it (to its right
// on the page) and after it, each with the joiner that keeps its join.
struct FormInWord {
  std::string word;
  std::string before, after;  // shaped: "بق" + ZWJ, ZWJ + "رة"
};
// The first place in `word` where `letter` appears in `form`; nothing when it
// does not. A lam before an alif makes a ligature the split would break, so
// that place does not count.
std::optional<FormInWord> find_form_in_word(const std::string& word, const std::string& letter, LetterForm form);

// UTF-8 text split into code points (each still UTF-8).
std::vector<std::string> code_points(const std::string& text);

}  // namespace cooker
