// The cooked scenes give every spoken clip of the puzzles in both languages,
// and the sound manager plays the one of the language saved at that moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/audio/sound_manager.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/picture_puzzles/picture_puzzle_scene.h"
#include "game/state/preference_keys.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

// Checks the spoken clips from two sides: what the sound manager puts on a channel when one of its
// play methods is called, and which Arabic clips the two puzzle scenes hold. The first test
// changes the saved language between plays of one live SoundManager; the second plays nothing and
// reads the fields of the scene component found on the object tagged MainCamera. A spoken clip's
// id begins with its language folder, voice/en/ or voice/ar/, so the id shows the language, while
// a non-null get() shows that there is a clip behind it.
class SpokenClips : public CookedGame {};

TEST_F(SpokenClips, TheSoundManagersFixedClipsFollowTheLanguageAtEachPlay) {
  // Member pointers let one loop run the four play methods. The channel is the path of the object
  // expected to carry the clip; instruction_choose_letter is listed twice because two methods play
  // it on different channels.
  struct Case {
    const char* clip;
    void (SoundManager::*play)();
    const char* channel;
  };
  const Case cases[] = {
      {"great_you_did_it", &SoundManager::play_great_you_did_sound, "SoundManager"},
      {"instruction_choose_letter", &SoundManager::play_match_the_letter_with_shape_sound, "SoundManager"},
      {"instruction_choose_letter", &SoundManager::play_choice_instruction, "SoundManager/LatterName"},
      {"instruction_build_animal", &SoundManager::play_build_the_animal_sound, "SoundManager/LatterName"},
  };
  // Only 1 gives Arabic. The values 0, 2 and 7 give English, so an unset or unknown language still
  // speaks.
  struct Language {
    int saved;
    const char* folder;
  };
  // Never chosen, Arabic, English, and a value no menu writes.
  const Language languages[] = {{0, "voice/en/"}, {1, "voice/ar/"}, {2, "voice/en/"}, {7, "voice/en/"}};
  open(kLetterPuzzles);
  SoundManager* sound = SoundManager::instance.get();
  ASSERT_NE(sound, nullptr);
  // One manager for the whole run: the language is read at each play, not kept.
  for (const Language& l : languages) {
    eng().prefs().set_int(PreferenceKeys::kLanguage, l.saved);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.clip) + " on " + c.channel + ", Language " + std::to_string(l.saved));
      (sound->*c.play)();
      h().frames(1);
      const auto channel = h().channel(c.channel);
      ASSERT_TRUE(channel.has_value());
      // With 1 saved, great_you_did_it has to be voice/ar/great_you_did_it.
      EXPECT_EQ(channel->clip, std::string(l.folder) + c.clip);
      EXPECT_TRUE(channel->playing);
    }
  }
}

// Wants a pool with at least one clip, each of them present and with an id that starts with the
// given text. Searching with rfind from position 0 can match only at the start, which makes it a
// prefix test. A failed ASSERT returns from this helper alone, so the caller goes on to its next
// pool.
template <class T>
void expect_in(const std::vector<T>& clips, const std::string& folder, const char* what) {
  ASSERT_FALSE(clips.empty()) << what;
  for (const T& clip : clips) {
    EXPECT_NE(clip.get(), nullptr) << what << ": " << clip.id();
    EXPECT_EQ(clip.id().rfind(folder, 0), 0u) << what << ": " << clip.id();
  }
}

TEST_F(SpokenClips, ThePuzzleScenesAuthorEachPoolAndClipInBothLanguages) {
  open(kLetterPuzzles);
  auto* letters = world().find_by_tag("MainCamera")->get_component<LetterPuzzleScene>();
  ASSERT_NE(letters, nullptr);
  expect_in(letters->letter_put_celebration_sound_arabic, "voice/ar/praise_", "LatterPutCelebrationSound_ar");
  expect_in(letters->complete_puzzle_letter_sound_arabic, "voice/ar/praise_", "CompletePuzzleLaterSound_ar");
  ASSERT_EQ(letters->first_puzzle_complete_arabic.size(), 28u);
  // Letter n has its clip at index n - 1. The id is compared too, because a list of the right
  // length in the wrong order would speak for another letter.
  for (int n = 1; n <= 28; ++n) {
    EXPECT_EQ(letters->first_puzzle_complete_arabic[n - 1].id(), "voice/ar/complete_" + std::to_string(n));
    EXPECT_NE(letters->first_puzzle_complete_arabic[n - 1].get(), nullptr);
  }
  // A call is a sound (the same in both) or a word (each in its own language).
  ASSERT_EQ(letters->animal_anim_sound_arabic.size(), 28u);
  ASSERT_EQ(letters->animal_anim_sound.size(), 28u);
  for (int n = 1; n <= 28; ++n) {
    const std::string en = letters->animal_anim_sound[n - 1].id();
    const std::string ar = letters->animal_anim_sound_arabic[n - 1].id();
    SCOPED_TRACE("animal " + std::to_string(n) + ": " + en + " / " + ar);
    EXPECT_NE(letters->animal_anim_sound_arabic[n - 1].get(), nullptr);
    // A word has to keep its file name and change only the folder: voice/en/x pairs with
    // voice/ar/x. An id outside voice/ is a sound and must be the same in both lists.
    if (en.rfind("voice/", 0) == 0)
      EXPECT_EQ(ar, "voice/ar/" + en.substr(std::string("voice/en/").size()));
    else
      EXPECT_EQ(ar, en);
  }
  for (const auto* clip : {&letters->instructions_clip_arabic, &letters->instructions_clip_2_arabic,
                           &letters->complete_puzzle_animal_sound_arabic}) {
    EXPECT_NE(clip->get(), nullptr) << clip->id();
    EXPECT_EQ(clip->id().rfind("voice/ar/", 0), 0u) << clip->id();
  }

  // The letters pointer belongs to the scene that this call replaces, so only the pictures
  // component is used from here on.
  open(kPicturePuzzles);
  auto* pictures = world().find_by_tag("MainCamera")->get_component<PicturePuzzleScene>();
  ASSERT_NE(pictures, nullptr);
  expect_in(pictures->letter_put_celebration_sound_arabic, "voice/ar/praise_", "LatterPutCelebrationSound_ar");
  // Compares only the lengths; the clips of the two pools are not matched one to one.
  EXPECT_EQ(pictures->letter_put_celebration_sound_arabic.size(), pictures->letter_put_celebration_sound.size());
  for (const auto* clip : {&pictures->puzzle_3_introduction_arabic, &pictures->puzzle_4_introduction_arabic}) {
    EXPECT_NE(clip->get(), nullptr) << clip->id();
    EXPECT_EQ(clip->id().rfind("voice/ar/", 0), 0u) << clip->id();
  }
}

}  // namespace
}  // namespace game::testing
