/*
 * Checks the two directions of float text, strict parsing and shortest printing, first against
 * fixed cases and then by feeding printed text back to the parser.
 */
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// The entire text must be one number: spaces, trailing letters and a leading plus are refused,
// though a plus in the exponent is accepted. "1e99" is well formed but beyond the range of a
// float.
TEST(FloatText, ParsesWholeDecimalsOnly) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5f}, {"-2", true, -2.0f}, {"3e4", true, 3e4f}, {"1e+2", true, 100.0f}, {"0.1", true, 0.1f},
      {"-0", true, -0.0f}, {".5", true, 0.5f},  {"", false, 0},      {" 1", false, 0},       {"1 ", false, 0},
      {"+1", false, 0},    {"1x", false, 0},    {"0x10", false, 0},  {"1e99", false, 0},     {"--1", false, 0},
      {"1-2", false, 0},   {"e5", false, 0},    {"-", false, 0},
  };
  for (const Case& c : cases) {
    // A value none of the cases expects, so a parse that succeeds without storing its result is
    // caught.
    float v = 12345;
    EXPECT_EQ(parse_float(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(FloatText, ShortestTextReadsBackExactly) {
  const float values[] = {0.1f, 1.0f / 3, 960.0f, -540.5f, 1e-7f, 3.4e38f, 123456.79f, 0.0f};
  for (float f : values) {
    const std::string text = shortest_float_text(f);
    float back = 0;
    ASSERT_TRUE(parse_float(text, back)) << text;
    EXPECT_EQ(back, f) << text;
  }
  // Reading back exactly would also allow needlessly long text such as "0.100000001"; these two
  // pin the short form.
  EXPECT_EQ(shortest_float_text(0.1f), "0.1");
  EXPECT_EQ(shortest_float_text(960.0f), "960");
}

}  // namespace
}  // namespace engine
