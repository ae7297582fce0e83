// The grown-ups' map shows the traced letters, from the saved keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "tests/game/grown_ups/answer_gate.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

class TraceMarksMap : public CookedGame {
 protected:
  float star(int letter) {
    auto* image = component<engine::Image>("Canvas/EraseCheck/Map/Letter" + std::to_string(letter) + "/Traced");
    return image ? image->color.a : -1;
  }
};

TEST_F(TraceMarksMap, AStarIsBrightForEveryFormTracedAndFaintForSome) {
  const std::pair<const char*, int> saved[] = {
      {"AlphabetTraceIsolated2", 1}, {"AlphabetTraceInitial2", 1},
      {"AlphabetTraceMedial2", 1},   {"AlphabetTraceFinal2", 1},   // ba: all four
      {"AlphabetTraceIsolated8", 1}, {"AlphabetTraceFinal8", 1},   // dal has only two
      {"AlphabetTraceIsolated3", 1},                               // ta: one of four
      {"AlphabetTraceIsolated5", 2}, {"AlphabetTraceFinal5", -1},  // values never written: nothing
  };
  for (const auto& [key, value] : saved) eng().prefs().set_int(key, value);
  open(kMenu);
  ASSERT_TRUE(h().tap("Canvas/SettingsButton"));
  ASSERT_TRUE(h().tap("Canvas/Settings/Erase"));
  ASSERT_TRUE(answer_gate(h()));
  EXPECT_FLOAT_EQ(star(2), 1);
  EXPECT_FLOAT_EQ(star(8), 1);
  EXPECT_FLOAT_EQ(star(3), 0.4f);
  EXPECT_FLOAT_EQ(star(5), 0);
  EXPECT_FLOAT_EQ(star(28), 0);
}

}  // namespace
}  // namespace game::testing
