// The grown-ups' question: asked in words in both languages, and what was
// typed judged without ever overflowing.
#include <gtest/gtest.h>

#include <string>

#include "game/grown_ups/gate_question.h"

namespace game {
namespace {

// Tests the question builder and the judge of typed answers as plain functions, with no scene. The
// first test walks every ordered pair in the gate's range in both languages and looks up each
// factor's word inside the question, then pins one exact sentence per language. The others pass
// numbers that have no words and typed text that is not the product.
TEST(GateQuestion, AsksInWordsNeverInDigits) {
  for (int a = kGateSmallest; a <= kGateLargest; ++a) {
    for (int b = kGateSmallest; b <= kGateLargest; ++b) {
      for (bool arabic : {false, true}) {
        const std::string q = gate_question(a, b, arabic);
        // An empty question would pass the digit check below, so it is ruled out first.
        ASSERT_FALSE(q.empty()) << a << "x" << b;
        EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << q;
        EXPECT_NE(q.find(number_word(a, arabic)), std::string::npos) << q;
        EXPECT_NE(q.find(number_word(b, arabic)), std::string::npos) << q;
      }
    }
  }
  EXPECT_EQ(gate_question(7, 8, false), "What is seven times eight?");
  EXPECT_EQ(gate_question(7, 8, true), "كم يساوي سبعة ضرب ثمانية؟");
}

TEST(GateQuestion, NumbersOutsideTheRangeHaveNoWords) {
  // 2 and 10 are the neighbours of the range 3 to 9. The bad number is tried in each position of
  // the question, since either one must empty it.
  for (int n : {-3, 0, 2, 10, 81}) {
    EXPECT_EQ(number_word(n, false), "") << n;
    EXPECT_EQ(number_word(n, true), "") << n;
    EXPECT_EQ(gate_question(n, 5, false), "") << n;
    EXPECT_EQ(gate_question(5, n, true), "") << n;
  }
}

TEST(GateQuestion, JudgesWhatWasTyped) {
  struct Case {
    int first, second;
    const char* typed;
    GateAnswer expected;
  };
  // A leading zero is accepted in "09" but not in "056". The long run of nines is past 64 bits and
  // must come out Wrong instead of wrapping round. 2 x 28 and 0 x 0 do match what was typed, so
  // there it is the factors that make the answer Wrong.
  const Case cases[] = {
      {7, 8, "56", GateAnswer::Right},
      {3, 3, "9", GateAnswer::Right},
      {3, 3, "09", GateAnswer::Right},
      {9, 9, "81", GateAnswer::Right},
      {7, 8, "", GateAnswer::Empty},
      {7, 8, "57", GateAnswer::Wrong},
      {7, 8, "15", GateAnswer::Wrong},  // the sum
      {7, 8, "5", GateAnswer::Wrong},
      {7, 8, "5a", GateAnswer::Wrong},
      {7, 8, "fifty-six", GateAnswer::Wrong},
      {7, 8, " 56", GateAnswer::Wrong},
      {7, 8, "-56", GateAnswer::Wrong},
      {7, 8, "056", GateAnswer::Wrong},
      {7, 8, "99999999999999999999999999999999", GateAnswer::Wrong},
      {2, 28, "56", GateAnswer::Wrong},  // numbers the gate never asks
      {0, 0, "0", GateAnswer::Wrong},
  };
  for (const Case& c : cases)
    EXPECT_EQ(judge_gate_answer(c.first, c.second, c.typed), c.expected)
        << c.first << "x" << c.second << " typed \"" << c.typed << "\"";
}

}  // namespace
}  // namespace game
