#pragma once
// The grown-ups' question: the product of two numbers from 3 to 9, asked in
// words so that a child who knows her digits still cannot read it off, and
// the judging of what was typed on the keypad.
#include <string>
#include <string_view>

namespace game {

inline constexpr int kGateSmallest = 3;
inline constexpr int kGateLargest = 9;

enum class GateAnswer {
  Right,
  Wrong,
  Empty,  // nothing typed: not an answer, the question stays
};

// "seven" / "سبعة" for 3..9; empty for any other number.
std::string number_word(int n, bool arabic);
// "What is seven times eight?" in English or Arabic; empty when either
// number lies outside 3..9.
std::string gate_question(int first, int second, bool arabic);
// Whatever was typed: digits only and the product, or it is wrong. Never
// overflows, however long the text.
GateAnswer judge_gate_answer(int first, int second, std::string_view typed);

}  // namespace game
