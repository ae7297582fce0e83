/*
 * Decides which joined shapes an Arabic letter can take, writes a shape as text that a font shaper
 * will draw, and finds a shape inside a word. Letters are UTF-8 strings of one code point and are
 * compared byte for byte. joins_left() is the rule the rest builds on: forms_of() lists two or
 * four forms by it, and find_form_in_word() asks it about both sides of a letter.
 */
#include "tools/cooker/tracing/letter_forms.h"

#include <algorithm>

namespace cooker {

namespace {

// Zero-width joiner: it has no ink of its own but makes the letter beside it take its joined
// shape.
constexpr const char* kFormJoiner = "\u200D";

// Letters that join only the letter before them (with the hamza and madda alifs, waw with hamza and ta marbuta),
// and the hamza, which joins nothing.
const std::vector<std::string>& right_joining() {
  static const std::vector<std::string> letters = {"ا", "أ", "إ", "آ", "د", "ذ", "ر", "ز", "و", "ؤ", "ة", "ء"};
  return letters;
}

bool is_letter(const std::string& cp) {
  // Arabic letters proper (not marks, not spaces or punctuation).
  if (cp.size() != 2) return false;
  // Two-byte UTF-8 keeps five bits in the first byte and six in the second: ا is D8 A7, so 0x18 <<
  // 6 | 0x27 = 0x627, inside the range.
  const auto* u = reinterpret_cast<const unsigned char*>(cp.data());
  const unsigned v = ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
  return v >= 0x0621 && v <= 0x064A;
}

}  // namespace

const char* form_name(LetterForm form) {
  switch (form) {
    case LetterForm::isolated:
      return "isolated";
    case LetterForm::initial:
      return "initial";
    case LetterForm::medial:
      return "medial";
    case LetterForm::final:
      return "final";
  }
  return "isolated";
}

std::optional<LetterForm> form_from_name(const std::string& name) {
  for (LetterForm f : kAllForms)
    if (name == form_name(f)) return f;
  return std::nullopt;
}

bool joins_left(const std::string& letter) {
  if (letter == "ء") return false;
  return std::find(right_joining().begin(), right_joining().end(), letter) == right_joining().end();
}

std::vector<LetterForm> forms_of(const std::string& letter) {
  if (joins_left(letter)) return {LetterForm::isolated, LetterForm::initial, LetterForm::medial, LetterForm::final};
  return {LetterForm::isolated, LetterForm::final};
}

std::string shaped_text(const std::string& letter, LetterForm form) {
  switch (form) {
    case LetterForm::isolated:
      return letter;
    case LetterForm::initial:
      return letter + kFormJoiner;
    case LetterForm::medial:
      return kFormJoiner + letter + kFormJoiner;
    case LetterForm::final:
      return kFormJoiner + letter;
  }
  return letter;
}

std::vector<std::string> code_points(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The first byte gives the length: 0xD8 starts with the bits 110, so two bytes are taken. The
    // text must be well-formed UTF-8.
    const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::optional<FormInWord> find_form_in_word(const std::string& word, const std::string& letter, LetterForm form) {
  const std::vector<std::string> cps = code_points(word);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] != letter) continue;
    const bool after_letter = i + 1 < cps.size() && is_letter(cps[i + 1]);
    const bool before_letter = i > 0 && is_letter(cps[i - 1]);
    // A join needs the earlier letter of the pair to join onwards. In بقرة the ق is medial, the ر
    // final because it does not join the ة, and the ة isolated.
    const bool joined_before = before_letter && joins_left(cps[i - 1]);
    const bool joined_after = after_letter && joins_left(letter);
    const LetterForm here = joined_before ? (joined_after ? LetterForm::medial : LetterForm::final)
                                          : (joined_after ? LetterForm::initial : LetterForm::isolated);
    if (here != form) continue;
    if (letter == "ا" && before_letter && cps[i - 1] == "ل") continue;
    if (letter == "ل" && after_letter &&
        (cps[i + 1] == "ا" || cps[i + 1] == "أ" || cps[i + 1] == "إ" || cps[i + 1] == "آ"))
      continue;
    FormInWord found;
    found.word = word;
    for (std::size_t k = 0; k < i; ++k) found.before += cps[k];
    for (std::size_t k = i + 1; k < cps.size(); ++k) found.after += cps[k];
    // The split parts are drawn apart, so each needs a joiner at the cut to keep its joined shape:
    // a medial ق in بقرة leaves ب + joiner before and joiner + رة after.
    if (joined_before) found.before += kFormJoiner;
    if (joined_after) found.after = kFormJoiner + found.after;
    return found;
  }
  return std::nullopt;
}

}  // namespace cooker
