// The selection screen's voice clips, English then Arabic, and its back button.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/screens/letter_selection_fixture.h"

namespace game {
namespace {

using testing::SelectionLayout;
using testing::SelectionScreen;

// Three pairs of lengths put the Arabic clip longer than, shorter than and equal to the English
// one. The ids carry the English length, so each round gets its own clips in the shared store.
TEST(SelectionVoice, ArabicFollowsWhenTheEnglishClipHasHadItsLength) {
  struct Case {
    double english, arabic;
  };
  // The Arabic clip's own length must not matter, longer or shorter.
  for (Case c : {Case{0.5, 2.0}, Case{1.5, 0.4}, Case{3.0, 3.0}}) {
    SCOPED_TRACE(c.english);
    testing::add_clip("voice/en_" + std::to_string(c.english), c.english);
    testing::add_clip("voice/ar_" + std::to_string(c.english), c.arabic);
    SelectionLayout layout;
    layout.english = "voice/en_" + std::to_string(c.english);
    layout.arabic = "voice/ar_" + std::to_string(c.english);
    SelectionScreen screen(layout);
    screen.open();  // starts on this frame
    EXPECT_EQ(screen.voice_clip(), layout.english);
    int wait = static_cast<int>(c.english * 60);
    // For 0.5 seconds wait is 30. open() ran one frame and 28 more make 29, just short of the end;
    // the next three reach 32, just past it.
    screen.h.frames(wait - 2);
    EXPECT_EQ(screen.voice_clip(), layout.english);
    screen.h.frames(3);
    EXPECT_EQ(screen.voice_clip(), layout.arabic);
    EXPECT_EQ(screen.voice_channel()->volume(), GameState::instance.get()->effects_sound_level);
  }
}

TEST(SelectionVoice, BothClipsPlayWhateverTheLanguage) {
  testing::add_clip("voice/select_en", 1.0);
  testing::add_clip("voice/select_ar", 1.0);
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    SelectionScreen screen;
    // Written after construction but before open(), so the value is already there when the screen
    // starts.
    screen.engine.prefs().set_int("Language", language);
    screen.open();
    EXPECT_EQ(screen.voice_clip(), "voice/select_en");
    screen.h.seconds(1.1f);
    EXPECT_EQ(screen.voice_clip(), "voice/select_ar");
  }
}

TEST(SelectionVoice, WithoutTheEnglishClipThereIsNothingToTimeTheArabicBy) {
  testing::add_clip("voice/select_ar", 1.0);
  SelectionLayout layout;
  layout.english = "voice/never_cooked";
  SelectionScreen screen(layout);
  screen.open();
  screen.h.seconds(3);
  EXPECT_EQ(screen.voice_clip(), "");
}

// The scene is left straight after the English clip starts, then two seconds pass, twice that
// clip's length. The check reads the clip the channel holds, not voice_clip(), which would also be
// empty if the Arabic clip had played and ended.
TEST(SelectionVoice, LeavingTheSceneEndsTheSequence) {
  testing::add_clip("voice/select_en", 1.0);
  testing::add_clip("voice/select_ar", 1.0);
  SelectionScreen screen;
  screen.open();
  screen.engine.scenes().load(1);  // the voice channel is kept with the sound manager
  screen.h.seconds(2);
  EXPECT_NE(screen.voice_channel()->clip_ref().id(), "voice/select_ar");
}

TEST(SelectionBack, TheBackButtonClicksAndReturnsToTheMainMenu) {
  SelectionScreen screen;
  screen.open();
  // Silences whatever the channel was playing, so that is_playing() after the tap can only come
  // from the tap.
  screen.own_channel()->stop();
  ASSERT_TRUE(screen.h.tap("Canvas/Back"));
  EXPECT_EQ(screen.own_channel()->clip_ref().id(), "sfx/click");
  EXPECT_TRUE(screen.own_channel()->is_playing());
  EXPECT_TRUE(screen.panel_shown());
  EXPECT_EQ(screen.wait_for_scene_change(), 1);
}

}  // namespace
}  // namespace game
