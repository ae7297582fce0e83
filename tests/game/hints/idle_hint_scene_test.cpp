// Never stuck, on the cooked puzzle scenes: a child left alone hears the
// stage's instruction again in her language after 8 s and sees a hand glide
// from a piece she can move to its own place after 15 s; a touch starts the
// clock over, closes and loads hold it, and a piece that goes away mid-hint
// takes the hand with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "game/grown_ups/panel.h"
#include "game/hints/idle_hint.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_drag.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

constexpr int kFramesPerSecond = 60;

class IdleHintScene : public CookedGame {
 protected:
  // The scene of `scene` for letter `ordinal`, run until a piece can be moved.
  void open_puzzle(int scene, int ordinal, int language = 0) {
    eng().prefs().set_int("Language", language);
    open(kSelection);
    ASSERT_NE(GameState::instance.get(), nullptr);
    GameState::instance.get()->selected_letter = ordinal;
    open(scene);
    hint = component<IdleHint>("Canvas/IdleHelp");
    ASSERT_NE(hint, nullptr);
    for (int i = 0; i < 20 * kFramesPerSecond && !hint->find_target().piece.get(); ++i) h().frames(1);
    ASSERT_NE(hint->find_target().piece.get(), nullptr) << "no piece became movable";
    // Let the stage's own opening words end, so a replay is a new start.
    while (voice_playing()) h().frames(1);
  }
  engine::Object* hand() { return find("Canvas/IdleHelp/Hint"); }
  bool hand_shown() { return hand()->active_in_hierarchy(); }
  std::string voice_clip() {
    for (const engine::ChannelState& c : h().audio_channels())
      if (c.playing && c.clip.rfind("voice/", 0) == 0) return c.clip;
    return "";
  }
  bool voice_playing() { return !voice_clip().empty(); }
  // Runs until the idle clock reads `seconds` (below the hint's 15 s, where
  // it starts over), for at most that long.
  void run_idle_until(float seconds) {
    for (int i = 0; static_cast<float>(i) < (seconds + 1) * kFramesPerSecond; ++i) {
      if (hint->clock().idle_seconds() + 0.5f / kFramesPerSecond >= seconds) return;
      h().frames(1);
    }
    FAIL() << "the idle clock never reached " << seconds << " s";
  }
  // Runs until the hand shows, for at most the hint's 15 s and a little.
  bool run_until_hand() {
    for (int i = 0; static_cast<float>(i) < (IdleClock::kShowHintAfter + 1) * kFramesPerSecond; ++i) {
      if (hand_shown()) return true;
      h().frames(1);
    }
    return false;
  }
  void touch_nothing() {
    h().press({0, 470});
    h().release();
  }
  IdleHint* hint = nullptr;
};

TEST_F(IdleHintScene, SaysTheInstructionAgainInHerLanguageAtEightSeconds) {
  struct Case {
    int scene, language;
    const char* clip;
  };
  const Case cases[] = {
      {kLetterPuzzles, 0, "voice/en/instruction_build_letter"},
      {kLetterPuzzles, 1, "voice/ar/instruction_build_letter"},
      {kPicturePuzzles, 2, "voice/en/instruction_match_pictures"},
      {kPicturePuzzles, 1, "voice/ar/instruction_match_pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    open_puzzle(c.scene, 4, c.language);
    run_idle_until(7.9f);
    EXPECT_EQ(voice_clip(), "");
    h().seconds(0.2f);
    EXPECT_EQ(voice_clip(), c.clip);
    EXPECT_FALSE(hand_shown());
  }
}

TEST_F(IdleHintScene, AtFifteenSecondsAHandGlidesFromAMovablePieceToItsOwnPlace) {
  for (int scene : {kLetterPuzzles, kPicturePuzzles}) {
    SCOPED_TRACE(scene);
    open_puzzle(scene, 9);
    run_idle_until(14.9f);
    EXPECT_FALSE(hand_shown());
    const IdleHint::Target target = hint->find_target();
    h().seconds(0.2f);
    ASSERT_TRUE(hand_shown());
    engine::Object* piece = target.piece.get();
    ASSERT_NE(piece, nullptr);
    engine::Object* own_slot = nullptr;
    if (auto* d = piece->get_component<LetterPieceDrag>()) own_slot = d->slot.get();
    if (auto* d = piece->get_component<PictureDrag>()) own_slot = d->slot.get();
    ASSERT_NE(own_slot, nullptr);
    ASSERT_EQ(own_slot, target.slot.get());
    const float start_distance = engine::distance(hand()->position(), piece->position());
    EXPECT_LT(start_distance, engine::distance(own_slot->position(), piece->position()) * 0.2f + 1);
    h().seconds(IdleHint::kGlideSeconds);
    ASSERT_TRUE(hand_shown());
    EXPECT_LT(engine::distance(hand()->position(), own_slot->position()), 1.0f);
    h().seconds(IdleHint::kRestSeconds + 0.1f);
    EXPECT_FALSE(hand_shown());
  }
}

TEST_F(IdleHintScene, ATouchStopsTheHandAndStartsTheClockOver) {
  open_puzzle(kLetterPuzzles, 2);
  run_idle_until(7);
  touch_nothing();
  EXPECT_LT(hint->clock().idle_seconds(), 0.1f);
  h().seconds(7.5f);
  EXPECT_EQ(voice_clip(), "") << "the touch did not set the clock back";
  ASSERT_TRUE(run_until_hand());
  touch_nothing();
  EXPECT_FALSE(hand_shown());
}

// The piece the hand is showing goes away mid-hint: the hand goes, nothing breaks.
TEST_F(IdleHintScene, APieceGoneMidHintTakesTheHandWithIt) {
  struct Case {
    const char* what;
    std::function<void(engine::Object&)> go;
  };
  const Case cases[] = {
      {"hidden", [](engine::Object& p) { p.set_active(false); }},
      {"on its way to its place",
       [](engine::Object& p) { p.get_component<engine::BoxCollider>()->set_enabled(false); }},
      {"destroyed", [](engine::Object& p) { p.world().destroy(&p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_puzzle(kLetterPuzzles, 12);
    ASSERT_TRUE(run_until_hand());
    const IdleHint::Target target = hint->find_target();
    ASSERT_NE(target.piece.get(), nullptr);
    c.go(*target.piece.get());
    h().frames(2);
    EXPECT_FALSE(hand_shown());
    // And the next hint shows another piece, never the one gone.
    const IdleHint::Target next = hint->find_target();
    if (next.piece.get()) {
      EXPECT_NE(next.piece.get(), target.piece.get());
    }
    h().seconds(16);
  }
}

// Stage 1 built piece by piece: while its close plays nothing is offered.
TEST_F(IdleHintScene, NeverDuringAClose) {
  open_puzzle(kLetterPuzzles, 5);
  LetterBoard* board = LetterBoard::instance.get();
  ASSERT_NE(board, nullptr);
  for (int placed = 0; placed < LetterBoard::kLetterPieces; ++placed) {
    const IdleHint::Target t = hint->find_target();
    ASSERT_NE(t.piece.get(), nullptr) << placed;
    ASSERT_TRUE(h().drag(t.piece.get()->path(), engine::Harness::centre_of(*t.slot.get())));
    h().frames(2);
  }
  bool closed = false;
  for (int i = 0; i < 25 * kFramesPerSecond; ++i) {
    h().frames(1);
    closed = closed || board->stage_closing(LetterBoard::kLetterBuilding);
    ASSERT_FALSE(hand_shown()) << "at frame " << i;
    ASSERT_NE(voice_clip(), "voice/en/instruction_build_letter") << "at frame " << i;
  }
  EXPECT_TRUE(closed);
  // The close ends on its panel: the next-stage button, with nothing to move.
  EXPECT_TRUE(find("Canvas/NextStage")->active_self());
  EXPECT_EQ(hint->find_target().piece.get(), nullptr);
}

// A panel over the stage holds the clock; once it is gone help comes again.
TEST_F(IdleHintScene, NeverUnderAPanel) {
  open_puzzle(kPicturePuzzles, 7);
  engine::Object* panel = eng().world().create_object("Panel", find("Canvas"));
  panel->add_component<Panel>();
  h().seconds(20);
  EXPECT_FALSE(hand_shown());
  EXPECT_EQ(voice_clip(), "");
  EXPECT_EQ(hint->clock().idle_seconds(), 0);
  panel->set_active(false);
  EXPECT_TRUE(run_until_hand());
}

}  // namespace
}  // namespace game::testing
