// Her letter at any moment: the round button on every stage of both puzzle
// scenes says the chosen letter's name, a second press within a moment its
// three short sounds, and the press is a touch the idle clock counts; the
// selection screen names a letter as its button is pressed.
#include <gtest/gtest.h>

#include <string>

#include "game/hints/idle_hint.h"
#include "game/rewards/letter_name_button.h"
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

TEST_F(LetterNameScene, ASecondPressWithinAMomentSaysTheLettersSounds) {
  open(kSelection);
  GameState::instance.get()->selected_letter = 2;
  open(kPicturePuzzles);
  const std::string name = "voice/ar/letter_2", sounds = "voice/ar/sounds_2";
  struct Press {
    float after;  // seconds since the last press
    const std::string& says;
  };
  const Press presses[] = {
      {0, name},
      {0.5f, sounds},
      {0.5f, name},  // a third press starts over
      {LetterNameButton::kSecondPressSeconds + 0.5f, name},
      {1.0f, sounds},
  };
  for (const Press& p : presses) {
    h().seconds(p.after);
    ASSERT_TRUE(h().tap("Canvas/SayLetter"));
    EXPECT_EQ(voice_clip(), p.says) << "after " << p.after << " s";
  }
}

TEST_F(LetterNameScene, ChoosingALetterOnTheSelectionScreenSaysItsName) {
  open(kSelection);
  h().seconds(3);
  ASSERT_TRUE(h().tap("Canvas/Strip/Content/Page1/Letter5"));
  EXPECT_EQ(voice_clip(), "voice/ar/letter_5");
}

}  // namespace
}  // namespace game::testing
