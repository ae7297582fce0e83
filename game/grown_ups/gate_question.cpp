/*
 * Words the multiplication question in English or Arabic and judges the typed answer. It keeps no
 * state: the caller passes the same two numbers to both steps.
 */
#include "game/grown_ups/gate_question.h"

#include <array>

namespace game {
namespace {

struct NumberWords {
  const char* english;
  const char* arabic;
};

// Ordered from kGateSmallest upwards, since number_word indexes by n - kGateSmallest: 7 finds
// entry 4, "seven". Widening the range needs a matching row for each new number.
constexpr std::array<NumberWords, kGateLargest - kGateSmallest + 1> kWords{{
    {"three", "ثلاثة"},
    {"four", "أربعة"},
    {"five", "خمسة"},
    {"six", "ستة"},
    {"seven", "سبعة"},
    {"eight", "ثمانية"},
    {"nine", "تسعة"},
}};

bool in_range(int n) { return n >= kGateSmallest && n <= kGateLargest; }

}  // namespace

std::string number_word(int n, bool arabic) {
  if (!in_range(n)) return {};
  const NumberWords& w = kWords[static_cast<std::size_t>(n - kGateSmallest)];
  return arabic ? w.arabic : w.english;
}

std::string gate_question(int first, int second, bool arabic) {
  if (!in_range(first) || !in_range(second)) return {};
  if (arabic) return "كم يساوي " + number_word(first, true) + " ضرب " + number_word(second, true) + "؟";
  return "What is " + number_word(first, false) + " times " + number_word(second, false) + "?";
}

GateAnswer judge_gate_answer(int first, int second, std::string_view typed) {
  if (typed.empty()) return GateAnswer::Empty;
  // The largest product has two digits: anything longer is wrong before it is read.
  if (typed.size() > 2) return GateAnswer::Wrong;
  int value = 0;
  for (char c : typed) {
    if (c < '0' || c > '9') return GateAnswer::Wrong;
    // For "56" the value goes 5, then 5 * 10 + 6 = 56. A leading zero does no harm: "09" is right
    // for 3 times 3.
    value = value * 10 + (c - '0');
  }
  // Refuses numbers that were never properly asked: with both at 0, typing "0" does not pass.
  if (!in_range(first) || !in_range(second)) return GateAnswer::Wrong;
  return value == first * second ? GateAnswer::Right : GateAnswer::Wrong;
}

}  // namespace game
