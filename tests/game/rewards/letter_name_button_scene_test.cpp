// Her letter at any moment: the round button on every stage of both puzzle
// scenes says the chosen letter's name, and the press is a touch the idle
// clock counts.
#include <gtest/gtest.h>

#include <string>

#include "game/hints/idle_hint.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

class LetterNameScene : public CookedGame {
 protected:
  std::string voice_clip() {
    for (const engine::ChannelState& c : h().audio_channels())
      if (c.playing && c.clip.rfind("voice/", 0) == 0) return c.clip;
    return "";
  }
};

TEST_F(LetterNameScene, TheButtonSaysTheChosenLettersNameOnEveryStage) {
  struct Case {
    int scene, ordinal;
  };
  for (const Case& c : {Case{kLetterPuzzles, 3}, Case{kLetterPuzzles, 28}, Case{kPicturePuzzles, 8}}) {
    SCOPED_TRACE(c.ordinal);
    open(kSelection);
    GameState::instance.get()->selected_letter = c.ordinal;
    open(c.scene);
    // At the scene's start and again once the board has moved on.
    for (float wait : {0.0f, 12.0f}) {
      h().seconds(wait);
      ASSERT_TRUE(find("Canvas/SayLetter")->active_in_hierarchy());
      ASSERT_TRUE(h().tap("Canvas/SayLetter"));
      EXPECT_EQ(voice_clip(), "voice/ar/letter_" + std::to_string(c.ordinal)) << "after " << wait << " s";
      EXPECT_LT(component<IdleHint>("Canvas/IdleHelp")->clock().idle_seconds(), 0.1f);
    }
  }
}

}  // namespace
}  // namespace game::testing
