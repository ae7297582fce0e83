// The reward that stays, on the cooked scenes: the card a finished letter
// shows (its forms, its animal's vowelled word in its colour, "you learned"
// in her language), the sticker it gives once, and the sticker book that
// shows the stickers saved, whatever else the keys hold.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/reward_card.h"
#include "game/rewards/sticker_book.h"
#include "game/rewards/stickers.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

class RewardScene : public CookedGame {
 protected:
  RewardCard* open_card(int ordinal, int language) {
    eng().prefs().set_int("Language", language);
    open(kSelection);
    GameState::instance.get()->selected_letter = ordinal;
    open(kPicturePuzzles);
    return RewardCard::instance.get();
  }
  std::string text_of(const char* path) { return component<engine::Text>(path)->text; }
  std::string voice_clip() {
    for (const engine::ChannelState& c : h().audio_channels())
      if (c.playing && c.clip.rfind("voice/", 0) == 0) return c.clip;
    return "";
  }
};

TEST_F(RewardScene, TheCardShowsTheLetterItsFormsAndItsAnimalsWordAndSaysWhatWasLearned) {
  struct Case {
    int ordinal, language;
    const char* letter;
    const char* word;  // vowelled, from the voice tables
    const char* said;
  };
  const Case cases[] = {
      {2, 0, "ب", "بَقَرَة", "voice/en/learned_2"},   // joins on both sides, a dot
      {8, 1, "د", "دِيك", "voice/ar/learned_8"},    // joins only to the letter before it
      {26, 2, "ه", "هِرَّة", "voice/en/learned_26"},  // four shapes far apart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    RewardCard* card = open_card(c.ordinal, c.language);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->shown());
    EXPECT_FALSE(has_sticker(eng().prefs(), c.ordinal));
    card->show(c.ordinal);
    h().frames(1);
    EXPECT_TRUE(card->shown());
    EXPECT_EQ(card->shown_letter(), c.ordinal);
    const std::string zwj = "\u200d";
    EXPECT_EQ(text_of("Canvas/Reward/Card/Letter"), c.letter);
    EXPECT_EQ(text_of("Canvas/Reward/Card/Initial"), c.letter + zwj);
    EXPECT_EQ(text_of("Canvas/Reward/Card/Medial"), zwj + c.letter + zwj);
    EXPECT_EQ(text_of("Canvas/Reward/Card/Final"), zwj + c.letter);
    EXPECT_EQ(text_of("Canvas/Reward/Card/Word"), c.word);
    // The word and the big letter share the letter's colour; the forms are ink.
    const engine::Color word = component<engine::Text>("Canvas/Reward/Card/Word")->color;
    const engine::Color big = component<engine::Text>("Canvas/Reward/Card/Letter")->color;
    EXPECT_EQ(word.r, big.r);
    EXPECT_EQ(word.g, big.g);
    EXPECT_EQ(word.b, big.b);
    EXPECT_NE(component<engine::Text>("Canvas/Reward/Card/Initial")->color.g, big.g);
    EXPECT_EQ(component<engine::Image>("Canvas/Reward/Card/Animal")->sprite.id(),
              "animals/" + std::to_string(c.ordinal) + "/whole");
    EXPECT_NE(component<engine::Image>("Canvas/Reward/Card/Animal")->sprite.get(), nullptr);
    EXPECT_EQ(voice_clip(), c.said);
    EXPECT_TRUE(has_sticker(eng().prefs(), c.ordinal));
    ASSERT_TRUE(h().tap("Canvas/Reward/Card/Close"));
    EXPECT_FALSE(card->shown());
    EXPECT_EQ(card->shown_letter(), 0);
  }
}

TEST_F(RewardScene, AnOrdinalOutsideTheTablesShowsNothingAndGivesNothing) {
  RewardCard* card = open_card(3, 0);
  ASSERT_NE(card, nullptr);
  for (int bad : {0, -1, 29, 1000}) {
    card->show(bad);
    EXPECT_FALSE(card->shown()) << bad;
  }
  for (const auto& [key, value] : eng().prefs().snapshot()) EXPECT_NE(key.rfind(kStickerFamily, 0), 0u) << key;
}

TEST(Stickers, OnlyTheValueTheGameWritesIsASticker) {
  engine::Engine e;
  engine::Preferences& prefs = e.prefs();
  prefs.set_int("Sticker3", 5);
  prefs.set_int("Sticker4", -1);
  prefs.set_int("Sticker5", 1);
  EXPECT_FALSE(has_sticker(prefs, 1));  // absent
  EXPECT_FALSE(has_sticker(prefs, 3));
  EXPECT_FALSE(has_sticker(prefs, 4));
  EXPECT_TRUE(has_sticker(prefs, 5));
  EXPECT_FALSE(give_sticker(prefs, 5)) << "written twice";
  EXPECT_TRUE(give_sticker(prefs, 3));  // a value never written is mended
  EXPECT_EQ(prefs.get_int("Sticker3"), 1);
  EXPECT_FALSE(give_sticker(prefs, 0));
  EXPECT_FALSE(give_sticker(prefs, 29));
  EXPECT_EQ(sticker_key(28), "Sticker28");
  EXPECT_EQ(sticker_key(29), "");
}

TEST_F(RewardScene, TheStickerBookShowsTheSavedStickersBrightAndTheRestFaint) {
  eng().prefs().set_int("Sticker2", 1);
  eng().prefs().set_int("Sticker8", 1);
  eng().prefs().set_int("Sticker9", 7);  // never written by the game
  open(kSelection);
  auto* book = component<StickerBook>("Canvas/StickerBook");
  ASSERT_NE(book, nullptr);
  EXPECT_FALSE(book->open());
  ASSERT_TRUE(h().tap("Canvas/Stickers"));
  EXPECT_TRUE(book->open());
  EXPECT_EQ(book->filled(), 2);
  for (int n = 1; n <= 28; ++n) {
    SCOPED_TRACE(n);
    auto* place = component<engine::Image>("Canvas/StickerBook/Book/Page/Place" + std::to_string(n));
    ASSERT_NE(place, nullptr);
    const bool earned = n == 2 || n == 8;
    EXPECT_EQ(place->sprite.id(), earned ? RewardCard::animal_sprite(n) : StickerBook::empty_sprite(n));
    EXPECT_NE(place->sprite.get(), nullptr);
    EXPECT_FLOAT_EQ(place->color.a, earned ? 1.0f : StickerBook::kFaintAlpha);
  }
  ASSERT_TRUE(h().tap("Canvas/StickerBook/Book/Close"));
  EXPECT_FALSE(book->open());
}

}  // namespace
}  // namespace game::testing
