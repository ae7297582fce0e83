// The picture board's placement: the drag handlers' reports, the flight of
// an accepted picture, the landings, and each puzzle's close (naming the
// pictures, the dips, the praise, the saved progress and the stage buttons).
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/state/progress.h"
#include "tests/game/picture_puzzles/picture_board_fixture.h"

namespace game::picture_testing {
namespace {

// Plays the board in simulated time: a test starts the scene, runs the opening of puzzle 3 or 4,
// hands in pictures at a chosen offset from their places, then steps frames until a condition
// holds and compares the clock with the expected moment. Drag stage 1 goes with the puzzle 3
// helpers, stage 2 with the puzzle 4 helpers. The layout decides the number of places, the clip
// lengths and which puzzle opens, so it has to be set before the start. Tests that go through a
// table build a new rig for each case, so no count, sound or saved number carries over.
constexpr float kSpeed = PictureBoard::kFlightSpeed;

// ---- the drag handlers' reports ----

TEST_F(PictureBoardTest, PickUpAndMissedDropsSoundAndMakeTheCrabReactByStage) {
  start();
  play_opening3();
  struct Case {
    int stage;
    bool pick, wrong, crab_reacts;
  };
  // Stage 1 gives both sounds and a crab reaction, stage 2 both sounds without the crab, stage 3
  // the pick sound alone, and 0 and 4 are ignored.
  for (const Case& c : {Case{0, false, false, false}, Case{1, true, true, true}, Case{2, true, true, false},
                        Case{3, true, false, false}, Case{4, false, false, false}}) {
    frames(30);  // the last reaction is over
    // A reaction still scheduled from the round before would pass for this round's, so it is
    // cancelled before the drop is reported.
    crab(1)->cancel_invoke("upExpressionFistTime");
    // Starts add up over the rounds, so each check compares with the count taken here instead of
    // with a fixed number.
    const std::size_t picks = starts_of("sfx/pick").size(), wrongs = starts_of("sfx/wrong").size();
    board->drag_caller_down_piece(c.stage);
    engine.step();
    EXPECT_EQ(starts_of("sfx/pick").size(), picks + (c.pick ? 1 : 0)) << "stage " << c.stage;
    board->drag_caller_not_place_piece(c.stage, crab(1));
    EXPECT_EQ(crab(1)->is_invoking("upExpressionFistTime"), c.crab_reacts) << "stage " << c.stage;
    engine.step();
    EXPECT_EQ(starts_of("sfx/wrong").size(), wrongs + (c.wrong ? 1 : 0)) << "stage " << c.stage;
  }
  // Picking up and missing leave the count of placed pictures alone; only an accepted picture
  // raises it.
  EXPECT_EQ(controller->letter_piece_put_count, 0);
}

TEST_F(PictureBoardTest, OnlyStages1And2AreAcceptedAndCounted) {
  start();
  play_opening3();
  for (int stage : {0, 3, -1}) {
    // The picture is put back in the drag layer exactly on its place each round, so distance
    // cannot explain a refusal and the stage is the only thing that differs.
    pictures3[0]->set_parent(drag_layer, true);
    pictures3[0]->set_anchored_position(place3_at(0));
    board->drag_caller_piece(pictures3[0], places3[0], stage, crab(0), darks3[0]);
    EXPECT_EQ(controller->letter_piece_put_count, 0) << stage;
    EXPECT_FALSE(landed3(0)) << stage;
  }
  // The 200 units of flight keep acceptance and landing apart: the count is already 1 while the
  // picture is still in the air.
  accept3(0, {200, 0});
  EXPECT_EQ(controller->letter_piece_put_count, 1);  // at acceptance, before the landing
  EXPECT_FALSE(landed3(0));
}

// ---- the flight ----

struct FlightCase {
  const char* name;
  Vec2 offset;      // release point from the place
  Vec2 place_size;  // the place's size during the flight
  bool move_place;  // the place moves away after the release
};

TEST(PictureBoardFlight, APictureFliesStraightOntoWhereItsPlaceWasAtTheRelease) {
  const std::vector<FlightCase> cases = {
      {"on the place", {0, 0}, kPlaceSize, false},
      {"500 to the right", {500, 0}, kPlaceSize, false},
      {"500 on a diagonal", {-300, 400}, kPlaceSize, false},
      {"a place far bigger than the picture", {0, -500}, {2000, 2000}, false},
      {"a place that moves on", {400, -300}, kPlaceSize, true},
  };
  for (const FlightCase& c : cases) {
    for (int stage : {1, 2}) {
      // Crossing the third puzzle in the layout is what makes the scene open on puzzle 4, which
      // the stage 2 helpers need.
      PictureBoardRig b(BoardLayout{.third_crossed = stage == 2});
      b.start();
      if (stage == 1)
        b.play_opening3();
      else
        b.play_opening4();
      Object* picture = stage == 1 ? b.pictures3[1] : b.pictures4[1];
      Object* place = stage == 1 ? b.places3[1] : b.places4[1];
      const Vec2 landing = stage == 1 ? place3_at(1) : place4_at(1);
      // The size is changed before the release, so the picture heads for this size during its
      // flight.
      place->set_size_delta(c.place_size);
      const std::string what = std::string(c.name) + ", stage " + std::to_string(stage);
      auto landed = [&] { return stage == 1 ? b.landed3(1) : b.landed4(1); };

      // Taken before the release, because a picture let go on its place celebrates inside the
      // accept call itself.
      const std::size_t celebrations = b.sounds_on("celebration").size();
      const double released = b.now();
      if (stage == 1)
        b.accept3(1, c.offset);
      else
        b.accept4(1, c.offset);
      // The offsets (-300, 400), (0, -500) and (400, -300) are all 500 long, so those flights must
      // take the same time as the one straight to the right.
      const float distance = c.offset.length();
      if (distance == 0) {
        // Within the release handling, without a frame.
        EXPECT_TRUE(landed()) << what;
        EXPECT_TRUE(SoundManager::instance.get()->celebration_audio_source.get()->is_playing()) << what;
        EXPECT_EQ(picture->anchored_position(), landing) << what;
        continue;
      }
      // The first step is taken in the release handling itself.
      EXPECT_FALSE(landed()) << what;
      // With one step already taken, a release 500 away leaves 500 minus one frame of travel at
      // the flight speed.
      EXPECT_NEAR(engine::distance(picture->anchored_position(), landing), distance - kSpeed * kFrame, 1e-2) << what;
      // The landing point is fixed at the release, so the later checks still expect the old spot
      // and the old flight time.
      if (c.move_place) place->set_anchored_position(landing + Vec2{-700, 90});

      // The wait gives a negative time if the picture has not landed within 5 seconds; the
      // assertion then stops the test before that value enters the arithmetic.
      const double when = b.step_until(landed, 5);
      ASSERT_GE(when, 0) << what;
      EXPECT_NEAR(when - released, distance / kSpeed, 2 * kFrame) << what;
      EXPECT_EQ(picture->anchored_position(), landing) << what;
      EXPECT_EQ(b.sounds_on("celebration").size(), celebrations + 1) << what;
      // Size and position change separately: for the 2000 wide place the flight ends before the
      // growth does, and the picture must still land, at a smaller size.
      if (c.place_size.x > 1000) {
        EXPECT_LT(picture->size_delta().x, c.place_size.x) << what << ": size short, landed";
      } else {
        EXPECT_EQ(picture->size_delta(), c.place_size) << what;
      }
    }
  }
}

// ---- puzzle 3 ----

TEST_F(PictureBoardTest, Puzzle3LandingThatDoesNotCompleteMakesOnlyItsCrabCircle) {
  start();
  play_opening3();
  accept3(1);
  ASSERT_TRUE(landed3(1));
  // Only the crab with the same index as the landed picture has its circle scheduled; on the
  // completing landing every crab has.
  EXPECT_FALSE(crab(0)->is_invoking("updown"));
  EXPECT_TRUE(crab(1)->is_invoking("updown"));
  EXPECT_FALSE(crab(2)->is_invoking("updown"));
  // Time for a close started by mistake to show itself as a walk-out or a spoken name.
  seconds(6);
  EXPECT_TRUE(reactions_named("walkOut").empty());
  EXPECT_TRUE(sounds_on("name").empty());
  EXPECT_EQ(controller->letter_piece_put_count, 1);
}

TEST_F(PictureBoardTest, Puzzle3CloseSendsTheCrabsOutNamesEveryPictureAndSavesProgress) {
  start();
  play_opening3();
  accept3(0);
  accept3(2);
  frames(20);
  accept3(1);  // the last one, on its place
  // The completing landing is the zero point for the whole close; every later moment is this time
  // plus the lengths of the steps before it.
  const double tl = now();
  ASSERT_TRUE(landed3(1));
  for (int i = 0; i < layout.crabs; ++i) EXPECT_TRUE(crab(i)->is_invoking("updown")) << "crab " << i;
  const double celebration = layout.celebrations.front();

  // After the celebration: the crabs walk out to their looping sound and the
  // holder leaves for (2470, -245) in 2 s, linearly, under the first particles.
  const double out = step_until([this] { return reactions_named("walkOut").size() == crabs.size(); });
  EXPECT_NEAR(out, tl + celebration, kFrameSlack);
  ASSERT_EQ(starts_of("sfx/crab_out").size(), 1u);
  EXPECT_NEAR(starts_of("sfx/crab_out").front().time, tl + celebration, kFrameSlack);
  EXPECT_TRUE(sound->own_channel()->loop());
  EXPECT_TRUE(particle_1->active_self());
  // The tiny allowance keeps rounding in the summed frame times from pushing the wait one frame
  // too far.
  step_until([&] { return now() >= tl + celebration + 1 - 1e-6; });
  // Halfway through the 2 s the holder should be at 2470 / 2 = 1235. It covers 1235 units a
  // second, so the tolerance is one and a half frames of travel.
  EXPECT_NEAR(holder->anchored_position().x, 2470 / 2.0f, 2470 / 2.0f * kFrame * 1.5f);
  EXPECT_FLOAT_EQ(holder->anchored_position().y, -245);

  const double hidden = step_until([this] { return !holder->active_self(); });
  EXPECT_NEAR(hidden, tl + celebration + 2, kFrameSlack);
  // The walk-out sound loops and would not end by itself, so it has to be stopped when the holder
  // is hidden.
  EXPECT_FALSE(sound->own_channel()->is_playing());
  const double particles_off = step_until([this] { return !particle_1->active_self(); });
  EXPECT_NEAR(particles_off, tl + celebration + 2.1, kFrameSlack);

  // Every place in turn: it grows, its picture is named, it shrinks back.
  double t = tl + celebration + 2.1;
  for (int i = 0; i < layout.crabs; ++i) {
    const std::string what = "place " + std::to_string(i);
    // Waits for one more name than the places already done, so the last sound in the list is the
    // one for place i.
    const double named = step_until([&] { return static_cast<int>(sounds_on("name").size()) > i; });
    EXPECT_NEAR(named, t, kFrameSlack) << what;
    EXPECT_EQ(sounds_on("name").back().clip, name3_id(i)) << what;
    // Half of the 0.5 s growth from 1 to 1.4. An out-quad curve has covered 1 - 0.5 * 0.5 = 0.75
    // of the way by then, and 1 + 0.4 * 0.75 = 1.3; a linear one would give 1.2.
    step_until([&] { return now() >= t + 0.25 - 1e-6; });
    EXPECT_NEAR(places3[static_cast<std::size_t>(i)]->local_scale().x, 1.3f, 0.02f) << what << ": out-quad growth";
    // The place stays at full size until its name has been spoken, however long the clip is.
    step_until([&] { return now() >= t + name3_length(i) - 1e-6; });
    EXPECT_FLOAT_EQ(places3[static_cast<std::size_t>(i)]->local_scale().y, 1.4f) << what;
    // The key joins the puzzle number 3 and the letter's ordinal 7.
    EXPECT_EQ(pref("AlphabetProgress37"), 0) << what << ": nothing saved before the end";
    // Shrinking takes 0.2 s after the clip, and the next place starts right then: a name of 1 s
    // begun at t puts the next one at t + 1.2.
    t += name3_length(i) + 0.2;
    step_until([&] { return now() >= t - 1e-6; });
    EXPECT_FLOAT_EQ(places3[static_cast<std::size_t>(i)]->local_scale().x, 1.0f) << what;
  }
  EXPECT_EQ(sounds_on("name").size(), static_cast<std::size_t>(layout.crabs));

  // The last shrink is already part of t, so the save comes a further 0.2 s after it.
  const double saved = step_until([this] { return pref("AlphabetProgress37") == 3; });
  EXPECT_NEAR(saved, t + 0.2, kFrameSlack);
  EXPECT_EQ(controller->letter_piece_put_count, 0);
  EXPECT_TRUE(next_stage->active_self());
  EXPECT_FALSE(next_letter->active_self());
  EXPECT_EQ(pref("AlphabetProgress47"), 0);
}

TEST(PictureBoardPuzzle3, WithOnePlaceTheFirstDropCompletesIt) {
  // A two-digit ordinal shows how the key is joined: puzzle 3 and ordinal 12 give 312.
  PictureBoardRig b(BoardLayout{.crabs = 1, .ordinal = 12});
  b.start();
  b.play_opening3();
  // Released 300 away, so the count is complete at acceptance but the close has to wait for the
  // landing.
  b.accept3(0, {0, -300});
  const double saved = b.step_until([&] { return b.pref("AlphabetProgress312") == 3; }, 10);
  ASSERT_GE(saved, 0);
  EXPECT_EQ(b.reactions_named("walkOut").size(), 1u);
  EXPECT_EQ(b.sounds_on("name").size(), 1u);
  EXPECT_TRUE(b.next_stage->active_self());
}

// ---- puzzle 4 ----

TEST_F(PictureBoardTest, Puzzle4CloseWaitsForTheCelebrationThenDipsAndNamesEveryPlace) {
  // Has to come before the start, which builds the scene from the layout.
  layout.third_crossed = true;
  start();
  play_opening4();
  // Drops what the crabs did up to the end of the opening, so the check at the end covers puzzle 4
  // alone.
  reactions.clear();
  accept4(0);
  accept4(2);
  frames(40);  // their celebrations are over, so their completion tests have failed
  accept4(1);
  const double tl = now();
  ASSERT_TRUE(landed4(1));
  const double celebration = layout.celebrations.front();

  // The completion test waits for the landing's celebration clip.
  const double reset = step_until([this] { return controller->letter_piece_put_count == 0; });
  EXPECT_NEAR(reset, tl + celebration, kFrameSlack);

  // Unlike puzzle 3, no walk-out lies between the celebration and the first name.
  double t = tl + celebration;
  for (int j = 0; j < layout.places4; ++j) {
    const auto k = static_cast<std::size_t>(j);
    const std::string what = "place " + std::to_string(j) + (bases4[k] == places4[k] ? " (leads its group)" : "");
    // A place that leads its group is its own base, so its resting height is the place's; the
    // others dip with a separate base that has its own height.
    const float base_y = bases4[k] == places4[k] ? place4_at(j).y : base4_at(j).y;
    const double named = step_until([&] { return static_cast<int>(sounds_on("name").size()) > j; });
    EXPECT_NEAR(named, t, kFrameSlack) << what;
    EXPECT_EQ(sounds_on("name").back().clip, name4_id(j)) << what;
    step_until([&] { return now() >= t + 0.25 - 1e-6; });
    // The dip is 40 units in 0.5 s and linear, so 20 after 0.25 s. At 80 units a second the
    // tolerance is one and a half frames of movement.
    EXPECT_NEAR(bases4[k]->anchored_position().y, base_y - 20, 40 / 0.5f * kFrame * 1.5f) << what << ": linear dip";
    EXPECT_NEAR(places4[k]->local_scale().x, 1.3f, 0.02f) << what;
    step_until([&] { return now() >= t + name4_length(j) - 1e-6; });
    EXPECT_FLOAT_EQ(bases4[k]->anchored_position().y, base_y - 40) << what;
    t += name4_length(j) + 0.2;
    step_until([&] { return now() >= t - 1e-6; });
    // The base must return to exactly where it began, or a base shared by several places would
    // sink further with each name.
    EXPECT_FLOAT_EQ(bases4[k]->anchored_position().y, base_y) << what << ": back up";
    EXPECT_FLOAT_EQ(places4[k]->local_scale().x, 1.0f) << what;
    EXPECT_EQ(pref("AlphabetProgress47"), 0) << what;
  }

  // Half a second later the praise, with the second particles for half its length.
  const double praised = step_until([this] { return !starts_of("voice/great").empty(); });
  EXPECT_NEAR(praised, t + 0.5, kFrameSlack);
  EXPECT_EQ(starts_of("voice/great").front().channel, "own");
  EXPECT_TRUE(particle_2->active_self());
  const double saved = step_until([this] { return pref("AlphabetProgress47") == 4; });
  // Saving does not wait for the praise to end: with a clip of 2 s it comes 1 s after the praise
  // starts, in the same moment as the particles go off.
  EXPECT_NEAR(saved, t + 0.5 + layout.great / 2, kFrameSlack);
  EXPECT_FALSE(particle_2->active_self());
  EXPECT_TRUE(next_letter->active_self());
  EXPECT_FALSE(next_stage->active_self());
  EXPECT_TRUE(reactions.empty()) << "no crab takes part in puzzle 4";
  EXPECT_EQ(pref("AlphabetProgress37"), 0);
}

// ---- saved progress ----

struct ProgressCase {
  int ordinal;
  int puzzle;
  bool complete;
};

TEST(PictureBoardProgress, ACompletePuzzleStoresItsNumberUnderItsKeyAndNothingElse) {
  for (const ProgressCase& c :
       {ProgressCase{7, 3, true}, ProgressCase{28, 4, true}, ProgressCase{1, 3, false}, ProgressCase{5, 4, false}}) {
    PictureBoardRig b(BoardLayout{.ordinal = c.ordinal, .third_crossed = c.puzzle == 4});
    b.start();
    // These layouts have three places, so two pictures leave the puzzle one short.
    const int placed = c.complete ? 3 : 2;
    if (c.puzzle == 3) {
      b.play_opening3();
      for (int i = 0; i < placed; ++i) b.accept3(i);
    } else {
      b.play_opening4();
      for (int j = 0; j < placed; ++j) b.accept4(j);
    }
    // Long enough for the whole close to run, so a key still at 0 means it was not written, not
    // that it was read too early.
    b.seconds(15);
    const std::string what = "ordinal " + std::to_string(c.ordinal) + ", puzzle " + std::to_string(c.puzzle);
    // Reads the keys of all four puzzle numbers. For ordinal 28 and puzzle 4 only the fourth key
    // may hold a value, and that value is 4; an incomplete puzzle leaves all four at 0.
    for (int family = 1; family <= 4; ++family)
      EXPECT_EQ(b.pref(progress_key(family, c.ordinal)), c.complete && family == c.puzzle ? c.puzzle : 0)
          << what << ", key " << progress_key(family, c.ordinal);
  }
}

// ---- overlapping flights ----

struct OverlapCase {
  int stage;
  Vec2 first, second;  // release offsets of the two pictures, the second accepted right after the first
};

TEST(PictureBoardOverlap, FlightsInTheAirTogetherCloseThePuzzleOnce) {
  // Two places: the second acceptance completes the count while the first
  // picture is still flying (or, in puzzle 4, waiting for its celebration).
  const std::vector<OverlapCase> cases = {
      {1, {1000, 0}, {0, 0}},    // the completing picture lands first
      {1, {600, 0}, {1200, 0}},  // the earlier picture lands first and finds the count complete
      {2, {1000, 0}, {0, 0}},
      {2, {600, 0}, {1200, 0}},
  };
  for (const OverlapCase& c : cases) {
    // With two places both landings can find the count at 2, so either could start the close; the
    // counts below show that only one does.
    PictureBoardRig b(BoardLayout{.crabs = 2, .places4 = 2, .third_crossed = c.stage == 2});
    b.start();
    if (c.stage == 1) {
      b.play_opening3();
      b.accept3(0, c.first);
      b.accept3(1, c.second);
    } else {
      b.play_opening4();
      b.accept4(0, c.first);
      b.accept4(1, c.second);
    }
    const std::string what = "stage " + std::to_string(c.stage) + ", offsets " + std::to_string(c.first.x) + " and " +
                             std::to_string(c.second.x);
    b.seconds(15);
    const int key = c.stage == 1 ? 3 : 4;
    EXPECT_EQ(b.pref(progress_key(key, 7)), key) << what;
    EXPECT_EQ(b.sounds_on("celebration").size(), 2u) << what << ": both pictures landed";
    // A close that ran twice would name the two pictures four times.
    EXPECT_EQ(b.sounds_on("name").size(), 2u) << what << ": each picture named once";
    if (c.stage == 1) {
      EXPECT_EQ(b.starts_of("sfx/crab_out").size(), 1u) << what;
      EXPECT_EQ(b.reactions_named("walkOut").size(), 2u) << what << ": each crab walks out once";
      EXPECT_TRUE(b.next_stage->active_self()) << what;
    } else {
      EXPECT_EQ(b.starts_of("voice/great").size(), 1u) << what;
      EXPECT_TRUE(b.next_letter->active_self()) << what;
    }
    // The close sets the count back to 0, and the landing that comes later must not disturb that.
    EXPECT_EQ(b.controller->letter_piece_put_count, 0) << what;
  }
}

// ---- the whole scene through the pointer ----

TEST_F(PictureBoardTest, BothPuzzlesPlayedByDraggingEveryPictureOntoItsPlace) {
  layout.ordinal = 9;
  start();
  play_opening3();
  for (int i = 0; i < layout.crabs; ++i) {
    // The centres are read just before each drag, from where the objects are at that moment.
    h.drag_between(engine::Harness::centre_of(*pictures3[static_cast<std::size_t>(i)]),
                   engine::Harness::centre_of(*places3[static_cast<std::size_t>(i)]));
    step_until([&] { return landed3(i); }, 2);
    EXPECT_TRUE(landed3(i)) << "picture " << i;
  }
  ASSERT_GE(step_until([this] { return next_stage->active_self(); }), 0);
  EXPECT_EQ(pref("AlphabetProgress39"), 3);

  // Puzzle 4 follows in the same scene, so anything puzzle 3 left behind, such as a count not
  // reset, would show up here.
  controller->next_stage_caller();
  EXPECT_FALSE(next_stage->active_self());
  play_opening4();
  for (int j = 0; j < layout.places4; ++j) {
    h.drag_between(engine::Harness::centre_of(*pictures4[static_cast<std::size_t>(j)]),
                   engine::Harness::centre_of(*places4[static_cast<std::size_t>(j)]));
    step_until([&] { return landed4(j); }, 2);
    EXPECT_TRUE(landed4(j)) << "picture " << j;
  }
  ASSERT_GE(step_until([this] { return next_letter->active_self(); }), 0);
  EXPECT_EQ(pref("AlphabetProgress49"), 4);
}

}  // namespace
}  // namespace game::picture_testing

namespace game::picture_testing {
namespace {

// ---- content with references left out ----

TEST(PictureBoardMissingReferences, AMissingReferenceEndsOnlyTheOperationThatNeedsIt) {
  // Besides whether progress is saved, each case tells how many names are spoken before the close
  // stops, which shows the step it reached.
  struct Case {
    const char* name;
    std::function<void(PictureBoardRig&)> remove;
    bool saved;  // puzzle 3's progress still written
    std::size_t names;
  };
  // The close goes through the places in order: with the last clip gone it names two, with the
  // middle place gone only the first. The button is needed only after the save, so losing it costs
  // no progress.
  const std::vector<Case> cases = {
      {"nothing missing", [](PictureBoardRig&) {}, true, 3},
      {"no first particles", [](PictureBoardRig& b) { b.controller->particle_1 = {}; }, false, 0},
      {"a name clip short", [](PictureBoardRig& b) { b.board->picture_placed_name_audio.pop_back(); }, false, 2},
      {"a place gone", [](PictureBoardRig& b) { b.engine.world().destroy(b.places3[1]); }, false, 1},
      {"no stage buttons", [](PictureBoardRig& b) { b.controller->next_stage_button = {}; }, true, 3},
  };
  for (const Case& c : cases) {
    PictureBoardRig b;
    b.start();
    b.play_opening3();
    for (int i = 0; i < 3; ++i) b.accept3(i);
    // Removed after the last acceptance but before the close gets that far, so the reference is
    // missed in the middle of the sequence and not at the start.
    c.remove(b);
    b.seconds(15);
    EXPECT_EQ(b.pref("AlphabetProgress37") == 3, c.saved) << c.name;
    EXPECT_EQ(b.sounds_on("name").size(), c.names) << c.name;
  }
}

TEST(PictureBoardMissingReferences, AnEmptyBoardDoesNothingAndNeverCrashes) {
  for (bool third_crossed : {false, true}) {
    PictureBoardRig b(BoardLayout{.third_crossed = third_crossed});
    // Only builds the scene, so that the board can be exchanged before anything is played.
    b.build_scene();
    // An empty board in place of the filled one.
    b.engine.world().destroy(b.board_object);
    Object* bare = b.engine.world().create_object("Bare", b.canvas);
    bare->add_rect();
    auto* empty = bare->add_component<PictureBoard>();
    // The new component needs this step to become the board's shared instance; the assertion makes
    // sure the calls below go to the board the scene really uses.
    b.engine.step();
    ASSERT_EQ(PictureBoard::instance.get(), empty);
    empty->crab_in_done();
    empty->crab_out_complete();
    empty->next_animal_caller_1();
    empty->next_animal_caller();
    empty->drag_caller_not_place_piece(1, {});
    // One call has no picture at all, the next has a picture but no place. Both carry an accepted
    // stage, so both count, which gives the 2 expected below.
    empty->drag_caller_piece({}, {}, 1, {}, {});
    empty->drag_caller_piece(bare, {}, 2, {}, {});
    empty->next_stage_click_function();
    // Lets anything the calls have scheduled come due, so a delayed failure would happen inside
    // the test.
    b.seconds(8);
    // Counted at acceptance, never landed; the first stage button shows, as asked.
    EXPECT_EQ(b.controller->letter_piece_put_count, 2) << third_crossed;
    EXPECT_TRUE(b.next_stage->active_self()) << third_crossed;
    EXPECT_TRUE(b.next_letter->active_self()) << third_crossed;
    EXPECT_FALSE(b.second_bg->active_self()) << third_crossed << ": no puzzle 3 group, so no further";
    EXPECT_TRUE(b.sounds_on("celebration").empty()) << third_crossed;
    EXPECT_EQ(b.pref("AlphabetProgress37") + b.pref("AlphabetProgress47"), 0) << third_crossed;
  }
}

}  // namespace
}  // namespace game::picture_testing
