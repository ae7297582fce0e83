// The picture board's openings: puzzle 3's crabs carrying the pictures in,
// puzzle 4's water layers moving aside, and which puzzle runs when one is
// crossed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "tests/game/picture_puzzles/picture_board_fixture.h"

namespace game::picture_testing {
namespace {

bool logged(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// How far a linear tween moves in a frame and a half: a tween made by a
// sequence moves from the next frame on, so a sample lags it by one.
float per_frame(float distance, float seconds) { return std::abs(distance) / seconds * kFrame * 1.5f; }

TEST_F(PictureBoardTest, Puzzle3OpeningSpeaksThenWalksTheCrabsInAndFreesThePictures) {
  build_scene();
  h.new_log_lines();
  engine.step();
  const double t0 = now();
  const double intro = layout.intro3;

  // The introduction plays at once; the holder is shown where the template put it.
  ASSERT_FALSE(sounds_on("voice").empty());
  EXPECT_EQ(sounds_on("voice").front().clip, "p34/intro3");
  EXPECT_NEAR(sounds_on("voice").front().time, t0, 1e-9);
  EXPECT_TRUE(holder->active_self());
  EXPECT_EQ(holder->anchored_position(), kCrabHoldStart);
  EXPECT_TRUE(std::none_of(pictures3.begin(), pictures3.end(), collider_on));
  EXPECT_FALSE(logged(h.new_log_lines(), "nextCaller"));

  // After the introduction every crab walks in, to the looping walking sound.
  const double walk = step_until([this] { return reactions_named("walkIn").size() == crabs.size(); });
  EXPECT_NEAR(walk, t0 + intro, kFrameSlack);
  ASSERT_EQ(starts_of("sfx/crab_in").size(), 1u);
  EXPECT_NEAR(starts_of("sfx/crab_in").front().time, t0 + intro, kFrameSlack);
  EXPECT_EQ(starts_of("sfx/crab_in").front().channel, "own");
  EXPECT_TRUE(sound->own_channel()->loop());

  // The holder goes to (0, -245) in 2 s, linearly.
  step_until([&] { return now() >= t0 + intro + 0.5 - 1e-6; });
  const Vec2 quarter = lerp(kCrabHoldStart, PictureBoard::kCrabsInPosition, 0.25f);
  EXPECT_NEAR(holder->anchored_position().x, quarter.x, per_frame(2400, 2));
  EXPECT_NEAR(holder->anchored_position().y, quarter.y, per_frame(55, 2));
  EXPECT_TRUE(std::none_of(pictures3.begin(), pictures3.end(), collider_on));

  // On arrival the walking sound stops, every crab starts its first expression
  // and every picture can be pressed.
  const double arrived = step_until([this] { return collider_on(pictures3.back()); });
  EXPECT_NEAR(arrived, t0 + intro + 2, kFrameSlack);
  EXPECT_EQ(holder->anchored_position(), PictureBoard::kCrabsInPosition);
  EXPECT_FALSE(sound->own_channel()->is_playing());
  for (int i = 0; i < layout.crabs; ++i) {
    EXPECT_TRUE(collider_on(pictures3[static_cast<std::size_t>(i)])) << i;
    EXPECT_TRUE(crab(i)->is_invoking("upExpression")) << i;
  }
  EXPECT_TRUE(group3->active_self());
  EXPECT_FALSE(group4->active_self());
}

TEST_F(PictureBoardTest, Puzzle3PicturesCannotBePressedBeforeTheCrabsArrive) {
  start();
  seconds(layout.intro3 + 1);  // walking in
  Object* picture = pictures3[1];
  Object* carrier = picture->parent();
  const std::size_t picks = starts_of("sfx/pick").size();
  h.press(engine::Harness::centre_of(*picture));
  h.release();
  EXPECT_EQ(picture->parent(), carrier);
  EXPECT_EQ(starts_of("sfx/pick").size(), picks);

  play_opening3();
  h.press(engine::Harness::centre_of(*picture));
  EXPECT_EQ(picture->parent(), drag_layer);
  EXPECT_EQ(starts_of("sfx/pick").size(), picks + 1);
  h.release();
}

TEST(PictureBoardShuffle, TheFirstCrabKeepsItsPlaceAndTheOthersTradePositions) {
  for (int count : {1, 2, 3, 6}) {
    PictureBoardRig b(BoardLayout{.crabs = count});
    b.start();
    std::vector<Vec2> before, after;
    for (int i = 0; i < count; ++i) before.push_back(crab_at(i));
    for (Object* crab : b.crabs) after.push_back(crab->anchored_position());

    EXPECT_EQ(after.front(), before.front()) << count << " crabs";
    EXPECT_EQ(b.board->crab_pos_rect, after) << count << " crabs: child k takes entry k";
    if (count <= 2) {
      EXPECT_EQ(after, before) << count << " crabs";
    }
    auto key = [](Vec2 a, Vec2 c) { return a.x < c.x || (a.x == c.x && a.y < c.y); };
    std::vector<Vec2> sorted_after = after;
    std::sort(sorted_after.begin(), sorted_after.end(), key);
    EXPECT_EQ(sorted_after, before) << count << " crabs: only a reordering";
    if (count == 6) {
      EXPECT_NE(after, before) << "this seed moves some crab";
    }
  }
}

struct CrossCase {
  bool third, fourth;
  const char* shown;  // the stage button shown once puzzle 3 is over
};

TEST(PictureBoardCrossedOut, Puzzle3CrossedOutGoesStraightToPuzzle4) {
  PictureBoardRig b(BoardLayout{.third_crossed = true});
  b.build_scene();
  b.h.new_log_lines();
  b.engine.step();
  EXPECT_TRUE(logged(b.h.new_log_lines(), "nextCaller"));
  EXPECT_FALSE(b.group3->active_self());
  EXPECT_TRUE(b.group4->active_self());
  EXPECT_TRUE(b.second_bg->active_self());

  b.seconds(b.layout.intro4 + 3);
  EXPECT_TRUE(b.pictures4.front()->active_in_hierarchy());  // puzzle 4 is open
  EXPECT_TRUE(b.starts_of("p34/intro3").empty());
  EXPECT_TRUE(b.starts_of("sfx/crab_in").empty());
  EXPECT_TRUE(b.reactions.empty());
  EXPECT_FALSE(b.holder->active_self());
  ASSERT_FALSE(b.sounds_on("voice").empty());
  EXPECT_EQ(b.sounds_on("voice").front().clip, "p34/intro4");
}

TEST(PictureBoardCrossedOut, TheEndOfPuzzle3OffersPuzzle4OrTheNextLetter) {
  for (const CrossCase& c : {CrossCase{false, false, "NextStage"}, CrossCase{false, true, "NextLetter"}}) {
    PictureBoardRig b(BoardLayout{.fourth_crossed = c.fourth});
    b.start();
    b.play_opening3();
    for (int i = 0; i < b.layout.crabs; ++i) b.accept3(i);
    const double shown = b.step_until([&] { return b.next_stage->active_self() || b.next_letter->active_self(); });
    ASSERT_GE(shown, 0) << c.shown;
    EXPECT_EQ(b.next_stage->active_self(), std::string(c.shown) == "NextStage") << c.shown;
    EXPECT_EQ(b.next_letter->active_self(), std::string(c.shown) == "NextLetter") << c.shown;
    b.seconds(3);  // and nothing else follows by itself
    EXPECT_TRUE(b.group3->active_self()) << c.shown;
    EXPECT_FALSE(b.group4->active_self()) << c.shown;
  }
}

TEST_F(PictureBoardTest, Puzzle4OpeningPausesTheWaterMovesItAsideAndShowsThePlaces) {
  start();
  play_opening3();
  auto* swell = water->get_component<engine::AuthoredTween>();
  auto* sway = bottom->get_component<engine::AuthoredTween>();
  h.new_log_lines();

  board->next_stage_click_function();
  const double t0 = now();
  const double intro = layout.intro4;
  EXPECT_TRUE(logged(h.new_log_lines(), "nextCaller"));
  EXPECT_FALSE(group3->active_self());
  EXPECT_TRUE(group4->active_self());
  EXPECT_TRUE(second_bg->active_self());
  EXPECT_TRUE(swell->is_playing());
  EXPECT_TRUE(sway->is_playing());
  EXPECT_TRUE(board->crab_pos_rect.empty());
  engine.step();
  ASSERT_FALSE(sounds_on("voice").empty());
  EXPECT_EQ(sounds_on("voice").back().clip, "p34/intro4");
  EXPECT_NEAR(sounds_on("voice").back().time, t0 + kFrame, 1e-6);  // started inside the call, seen next frame

  // While the introduction plays, the layers sway where they are.
  const float x_at_start = water->local_position().x;
  step_until([&] { return now() >= t0 + intro * 0.5; });
  EXPECT_NE(water->local_position().x, x_at_start);
  EXPECT_FLOAT_EQ(water->local_position().y, kWaterStartY);
  EXPECT_TRUE(std::none_of(groups4.begin(), groups4.end(), [](Object* g) { return g->active_self(); }));

  // Then both are paused and the holding layer rises to 901 in 1 s, linearly.
  const double paused = step_until([&] { return !swell->is_playing(); });
  EXPECT_NEAR(paused, t0 + intro, kFrameSlack);
  EXPECT_FALSE(sway->is_playing());
  const float held_x = water->local_position().x;
  const Vec3 held_turn = bottom->local_euler();
  step_until([&] { return now() >= paused + 0.5 - 1e-6; });
  EXPECT_NEAR(water->local_position().y, (kWaterStartY + 901) / 2, per_frame(931, 1));
  EXPECT_FLOAT_EQ(bottom->local_position().y, kBottomStartY);

  // A second later the places' groups appear and both layers go to -30 together.
  const double groups = step_until([&] { return groups4.back()->active_self(); });
  EXPECT_NEAR(groups, paused + 1, kFrameSlack);
  EXPECT_TRUE(std::all_of(groups4.begin(), groups4.end(), [](Object* g) { return g->active_self(); }));
  engine.step();
  EXPECT_NEAR(water->local_position().y, 901, per_frame(931, 1));
  step_until([&] { return now() >= groups + 0.5 - 1e-6; });
  EXPECT_NEAR(water->local_position().y, (901 - 30) / 2.0f, per_frame(931, 1));
  EXPECT_NEAR(bottom->local_position().y, (kBottomStartY - 30) / 2, per_frame(170, 1));
  EXPECT_FLOAT_EQ(water->local_position().x, held_x);  // still paused
  EXPECT_EQ(bottom->local_euler(), held_turn);

  // At the end the cover goes, the weeds and the pictures come, and the layers sway again.
  const double open = step_until([&] { return pictures4.front()->active_in_hierarchy(); });
  EXPECT_NEAR(open, groups + 1, kFrameSlack);
  EXPECT_FALSE(water->child(0)->active_self());
  EXPECT_TRUE(bottom->child(0)->active_self());
  EXPECT_TRUE(water->child(1)->active_self());
  EXPECT_TRUE(swell->is_playing());
  EXPECT_TRUE(sway->is_playing());
  EXPECT_FLOAT_EQ(water->local_position().y, -30);
  EXPECT_FLOAT_EQ(bottom->local_position().y, -30);
  frames(10);
  EXPECT_NE(water->local_position().x, held_x);
}

TEST_F(PictureBoardTest, ASecondBoardRemovesItselfAndTheFirstGoesOn) {
  start();
  Object* copy = engine.world().create_object("Board copy", canvas);
  copy->add_rect();
  copy->add_component<PictureBoard>();
  engine.step();
  EXPECT_EQ(PictureBoard::instance.get(), board);
  EXPECT_EQ(h.find("Canvas/Board copy"), nullptr);
  play_opening3();
  EXPECT_TRUE(collider_on(pictures3.front()));
}

TEST(PictureBoardMissingController, WithoutTheTaggedControllerNoPuzzleBegins) {
  for (bool third_crossed : {false, true}) {
    PictureBoardRig b(BoardLayout{.third_crossed = third_crossed, .with_controller = false});
    b.start();
    b.seconds(6);
    EXPECT_TRUE(b.sounds_on("voice").empty()) << third_crossed;
    EXPECT_FALSE(b.holder->active_self()) << third_crossed;
    EXPECT_TRUE(b.group3->active_self()) << third_crossed;
    EXPECT_FALSE(b.group4->active_self()) << third_crossed;
    EXPECT_TRUE(b.reactions.empty()) << third_crossed;
  }
}

}  // namespace
}  // namespace game::picture_testing
