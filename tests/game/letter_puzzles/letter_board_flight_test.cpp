// The drag handlers' reports to the letter board, the flight of an accepted
// piece, the close of each stage on its timeline, the saved progress, and
// flights of one stage that overlap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "game/state/progress.h"
#include "tests/game/letter_puzzles/letter_board_fixture.h"

namespace game::letter_board_testing {
namespace {

// Conditions are looked at only once per frame, so an event may be seen up to one frame away from
// its computed time. The extra 1e-6 absorbs the rounding that builds up when frame times are
// summed.
constexpr double kTolerance = kFrame + 1e-6;
// Distance a flight covers in one frame: at 2500 units a second and 60 frames a second this is
// about 41.67 units.
constexpr float kStep = LetterBoard::kFlightSpeed * kFrame;

// First frame time at which each named condition held, stepping frame by frame.
class Timeline {
 public:
  // Keeps a reference to the rig, so the rig must outlive the timeline. Declare the timeline after
  // it, and after any local that a condition captures by reference.
  explicit Timeline(LetterBoardRig& rig) : rig_(rig) {}
  // Registers a condition under a name; -1 marks it as not yet held. Conditions are looked at in
  // the order they were added, once per frame, and no longer called after they first hold, so one
  // that keeps its own state can rely on seeing every frame until then.
  void on(const std::string& name, std::function<bool()> condition) {
    marks_.push_back({name, std::move(condition), -1});
  }
  // Looks now (the state the last frame left), then after every frame.
  void run(double seconds) {
    const double until = rig_.now() + seconds;
    // The marks are looked at before the end test, so a condition that already holds at the call
    // gets the current time, and the state left by the last frame is still examined before the
    // loop ends.
    for (;;) {
      for (auto& m : marks_)
        if (m.at < 0 && m.condition()) m.at = rig_.now();
      // Without the 1e-9, a sum of frame times that falls a hair short of the end would run one
      // more frame.
      if (rig_.now() + 1e-9 >= until) break;
      rig_.engine().step();
    }
  }
  // A registered condition that never held gives -1 and an unknown name gives -2. Both are
  // negative, so expect_marks rejects a misspelled name just as it rejects an event that did not
  // happen.
  double at(const std::string& name) const {
    for (const auto& m : marks_)
      if (m.name == name) return m.at;
    return -2;
  }

 private:
  struct Mark {
    std::string name;
    std::function<bool()> condition;
    // Game time of the first frame on which the condition held; negative until then. Once set it
    // is not changed.
    double at;
  };
  LetterBoardRig& rig_;
  std::vector<Mark> marks_;
};

// ---- reports ----

TEST(LetterBoardReports, PickUpSoundsByStage) {
  struct Case {
    int stage;
    int picks;
    bool letter_name;
  };
  // Stages 0 and 4 lie just outside the valid range 1 to 3 and must stay silent. Only stage 1
  // speaks the letter's name along with the pick-up sound.
  const Case cases[] = {{1, 1, true}, {2, 1, false}, {3, 1, false}, {0, 0, false}, {4, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    // Each case gets its own rig, because the recorded plays pile up for the rig's whole life and
    // the pick-up sound is compared with an absolute count.
    LetterBoardRig rig;
    rig.boot();
    // Baseline taken after the boot, so that only a name spoken because of the report is counted,
    // whatever the board's start has already played on the voice channel.
    const int names = rig.plays_of(kVoice, letter_name_id(rig.selected()));
    rig.board()->drag_caller_down_piece(c.stage);
    EXPECT_EQ(rig.plays_of(kEffects, "sfx/pick"), c.picks);
    EXPECT_EQ(rig.plays_of(kVoice, letter_name_id(rig.selected())), names + (c.letter_name ? 1 : 0));
  }
}

// Calls the wrong-drop report directly, without a drag, to tie each pair of stage and
// piece_not_null to one crab trigger and its sounds. In stage 2 the flag chooses the trigger:
// LatterGiven when it is true, updown when it is false. The released letter's name is spoken
// either way.
TEST(LetterBoardReports, WrongDropReactionsByStage) {
  struct Case {
    int stage;
    bool piece_not_null;
    const char* reaction;  // "" for none
    bool name;             // the released letter's name follows the wrong-drop sound
  };
  const Case cases[] = {{1, true, "LatterGiven", false},
                        {3, true, "LatterGiven", false},
                        {2, true, "LatterGiven", true},
                        {2, false, "updown", true},
                        {0, true, "", false},
                        {5, false, "", false}};
  // Differs from the selected letter: the default ordinal 5 gives index 4. A count on index 11
  // therefore shows that the name comes from the report's argument and not from the board's own
  // letter.
  constexpr int kReleasedLetter = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.piece_not_null ? " piece" : " decoy"));
    LetterBoardRig rig;
    rig.boot();
    const std::string crab = LetterBoardRig::path_of(rig.letter_crabs[1]);
    // The same stage 1 crab is passed in every case, so a difference in reaction can only come
    // from the stage number and the flag.
    rig.board()->drag_caller_not_place_piece(c.stage, rig.letter_crabs[1].get()->get_component<CrabExpressions>(),
                                             kReleasedLetter, c.piece_not_null);
    // No frame runs after the direct call, so the end-of-frame hook has not collected the triggers
    // yet. Without this drain both trigger counts would be zero.
    rig.drain();
    const bool reacts = *c.reaction != '\0';
    EXPECT_EQ(rig.count("LatterGiven", crab), std::string(c.reaction) == "LatterGiven" ? 1 : 0);
    EXPECT_EQ(rig.count("updown", crab), std::string(c.reaction) == "updown" ? 1 : 0);
    EXPECT_EQ(rig.plays_of(kEffects, "sfx/wrong"), reacts ? 1 : 0);
    EXPECT_EQ(rig.plays_of(kVoice, letter_name_id(kReleasedLetter)), c.name ? 1 : 0);
  }
}

TEST(LetterBoardReports, PlacedReportOfAnUnknownStageIsIgnored) {
  LetterBoardRig rig;
  rig.boot();
  ASSERT_TRUE(rig.wait_until_draggable(1));
  engine::Object* piece = rig.letter_pieces[0].get();
  const engine::Vec2 before = piece->anchored_position();
  // Values on both sides of the range 1 to 3. Neither the count nor the flights may change, since
  // a count raised here would bring the stage's completion forward.
  for (int stage : {0, 4, -1}) {
    rig.board()->drag_caller_piece(piece, rig.letter_slot(0), stage, nullptr, {}, 0);
    EXPECT_EQ(rig.controller()->letter_piece_put_count, 0);
    EXPECT_EQ(rig.board()->flights_in_air(stage), 0);
  }
  // A flight takes its first step inside the report and another at each frame's end, so three
  // frames would show any movement. The position is relative to the crab that carries the piece,
  // so the crab's own walking does not affect it.
  rig.frames(3);
  EXPECT_EQ(piece->anchored_position(), before);
  EXPECT_TRUE(piece->active_self());
}

// ---- the flight ----

// Released far from its slot (with a reach that accepts it), a piece moves
// 2500 units a second in a straight line: one step inside the release, one
// at the end of that frame and one at the end of every later frame. Its size
// heads for the slot's size at the same pace, but only the position decides
// the arrival: a size still far off is hidden with the piece.
TEST(LetterBoardFlight, MovesAt2500UnitsPerSecondAndLandsExactly) {
  BoardOptions o;
  // The release is 1200 units from the slot; with the default reach of 80 it would be refused and
  // no flight would start.
  o.piece_distance = 3000;
  LetterBoardRig rig(o);
  rig.boot();
  ASSERT_TRUE(rig.wait_until_draggable(1));
  engine::Object* slot = rig.letter_slot(1);
  const engine::Vec2 goal = slot->anchored_position();
  const engine::Vec2 release_at = goal + engine::Vec2{-960, -720};  // 1200 units away
  const float distance = engine::distance(release_at, goal);
  // The offset (-960, -720) is a 3-4-5 triangle of length 1200, so the unit direction towards the
  // slot is (0.8, 0.6).
  const engine::Vec2 dir = (goal - release_at) / distance;

  engine::Object* piece = rig.letter_pieces[1].get();
  rig.h().press(engine::Harness::centre_of(*piece));
  rig.h().move(release_at);
  rig.h().move(release_at);
  ASSERT_EQ(piece->parent(), rig.drag_layer());
  // Measured from where the piece really is, so that a small rounding error in the drag is not
  // carried into every expected step. On the drag layer an anchored position is a canvas point, as
  // it is for the slot, and the two can be compared directly.
  const engine::Vec2 start = piece->anchored_position();
  ASSERT_NEAR(engine::distance(start, release_at), 0, 1e-2f);
  // The held piece took the slot's size; give it one farther off than the slot itself.
  const engine::Vec2 size_from{2600, 60};
  // From 2600 by 60 to the slot's 150 by 150 is about 2452 units of size change, or 59 steps,
  // against 29 steps for the 1200 units of travel. The position is sure to arrive first.
  piece->set_size_delta(size_from);
  const engine::Vec2 size_goal = slot->size_delta();

  std::vector<engine::Vec2> in_report;
  // The hook runs after the pointer phase but before the end of the frame, so it sees the step
  // taken inside the release alone. Read after the frame, the piece would already be two steps
  // along.
  rig.after_pointer = [&] { in_report.push_back(piece->anchored_position()); };
  rig.h().release();
  // Cleared so that later frames add no more samples; the size check below relies on there being
  // exactly one.
  rig.after_pointer = nullptr;
  ASSERT_EQ(in_report.size(), 1u);
  EXPECT_NEAR(engine::distance(in_report[0], start), kStep, 1e-2f) << "first step inside the release";

  // Compares position and size with the values computed for a number of steps since the release.
  // The position is not clamped to the goal here, so the helper is valid only before the arrival;
  // the size is clamped.
  auto expect_steps = [&](int steps) {
    SCOPED_TRACE("steps " + std::to_string(steps));
    const engine::Vec2 expected = start + dir * (kStep * static_cast<float>(steps));
    EXPECT_NEAR(piece->anchored_position().x, expected.x, 0.05f);
    EXPECT_NEAR(piece->anchored_position().y, expected.y, 0.05f);
    const float size_step = kStep * static_cast<float>(steps);
    const engine::Vec2 size_left = size_goal - size_from;
    const engine::Vec2 size_expected =
        size_left.length() <= size_step ? size_goal : size_from + size_left * (size_step / size_left.length());
    EXPECT_NEAR(piece->size_delta().x, size_expected.x, 0.05f);
    EXPECT_NEAR(piece->size_delta().y, size_expected.y, 0.05f);
  };
  expect_steps(2);  // the end of the release frame
  int steps = 2;
  // The frames add up to 16, which with the first two steps makes 18 steps, or 750 of the 1200
  // units. Checking at uneven intervals shows that the speed stays constant along the way.
  for (int n : {1, 5, 10}) {
    rig.frames(n);
    steps += n;
    expect_steps(steps);
  }

  // The slot moving now changes nothing: the target was taken at the release.
  slot->set_anchored_position(goal + engine::Vec2{300, 0});
  // 1200 / 41.67 is 28.8, rounded up to 29 steps. With 18 already taken, 10 more frames bring it
  // to 28 steps and about 1167 units, and the last step covers only the remaining 33.
  const int total = static_cast<int>(std::ceil(distance / kStep));
  rig.frames(total - steps - 1);
  EXPECT_TRUE(piece->active_self()) << "still on its way one step before the end";
  rig.frames(1);
  EXPECT_EQ(piece->anchored_position(), goal) << "lands exactly";
  EXPECT_TRUE(piece->active_self()) << "the arrival is seen on the next step";
  const engine::Vec2 size_left = size_goal - size_from;
  // The size takes a full step even on the frame where the position's step is cut short: 29 steps
  // are about 1208 of 2452 units, which leaves the width near 1392, far above the slot's 150.
  const engine::Vec2 size_now = size_from + size_left * (kStep * static_cast<float>(total) / size_left.length());
  EXPECT_NEAR(piece->size_delta().x, size_now.x, 0.05f);
  EXPECT_GT(piece->size_delta().x, size_goal.x + 100) << "the size has not caught up";
  rig.frames(1);
  EXPECT_FALSE(piece->active_self());
  EXPECT_TRUE(LetterBoardRig::image_on(slot));
}

// Released exactly on its slot, a piece arrives inside the release itself.
TEST(LetterBoardFlight, ReleasedOnTheSlotArrivesWithinTheRelease) {
  LetterBoardRig rig;
  rig.boot();
  ASSERT_TRUE(rig.wait_until_draggable(1));
  engine::Object* piece = rig.letter_pieces[0].get();
  engine::Object* slot = rig.letter_slot(0);

  bool hidden_in_report = false, slot_shown_in_report = false;
  int landings_in_report = 0;
  // The drag is done by hand rather than with drop_on, because the hook must be set for the
  // release frame only. Set earlier, it would also run during the press and the move.
  rig.h().press(engine::Harness::centre_of(*piece));
  rig.h().move(slot->anchored_position());
  rig.after_pointer = [&] {
    hidden_in_report = !piece->active_self();
    slot_shown_in_report = LetterBoardRig::image_on(slot);
    landings_in_report = static_cast<int>(rig.board()->placed_pieces().size());
  };
  rig.h().release();
  rig.after_pointer = nullptr;
  EXPECT_TRUE(hidden_in_report);
  EXPECT_TRUE(slot_shown_in_report);
  EXPECT_EQ(landings_in_report, 1);
  EXPECT_EQ(rig.controller()->letter_piece_put_count, 1);
  rig.drain();
  EXPECT_EQ(rig.count("Incircle", LetterBoardRig::path_of(rig.letter_crabs[0])), 1);
  EXPECT_EQ(rig.count("Incircle", LetterBoardRig::path_of(rig.letter_crabs[1])), 0);

  // Called directly between frames: landed before the report returns.
  engine::Object* second = rig.letter_pieces[1].get();
  // The drag layer and the slots' outline are both full-canvas rectangles at the origin, so the
  // slot's anchored position can be given to the piece as it is. That puts it at distance zero,
  // and no frame is run between the report and the checks.
  second->set_parent(rig.drag_layer(), true);
  second->set_anchored_position(rig.letter_slot(1)->anchored_position());
  rig.board()->drag_caller_piece(second, rig.letter_slot(1), 1,
                                 rig.letter_crabs[1].get()->get_component<CrabExpressions>(), {}, rig.selected());
  EXPECT_FALSE(second->active_self());
  EXPECT_EQ(rig.board()->flights_in_air(1), 0);
}

// ---- the closes ----

// Each mark at its offset (seconds after the completing landing), within a frame.
void expect_marks(const Timeline& t, double landed, const std::map<std::string, double>& expected) {
  for (const auto& [name, offset] : expected) {
    SCOPED_TRACE(name);
    const double at = t.at(name);
    ASSERT_GE(at, 0) << "never happened";
    EXPECT_NEAR(at - landed, offset, kTolerance);
  }
}

TEST(LetterBoardClose, LetterStageTimeline) {
  LetterBoardRig rig;
  rig.boot();
  ASSERT_TRUE(rig.wait_until_draggable(1));
  const auto& o = rig.options();
  for (int i = 0; i < 2; ++i) {
    rig.drop_on(rig.letter_pieces[static_cast<std::size_t>(i)], rig.letter_slot(i));
    rig.frames(2);
  }
  // The first two landings: only their own crab reacts.
  EXPECT_EQ(rig.count("Incircle"), 2);
  EXPECT_EQ(rig.count("walkOut"), 0);
  EXPECT_FALSE(LetterBoardRig::active(rig.next_stage_button));

  rig.drop_on(rig.letter_pieces[2], rig.letter_slot(2));
  // A piece dropped exactly on its slot lands within the release frame, so the current time is the
  // landing time and serves as zero for every offset below.
  const double landed = rig.now();
  ASSERT_FALSE(rig.letter_pieces[2].get()->active_self());

  engine::Object* letter = rig.colored_piece.get();
  float peak = 0;
  Timeline t(rig);
  // Five in all: one from each of the first two landings and three from the completing one, which
  // makes every crab react.
  t.on("all crabs circle", [&] { return rig.count("Incircle") == 5; });
  t.on("walk-out", [&] { return rig.count("walkOut") == 3 && rig.clip_on(kEffects) == "sfx/crab_out"; });
  t.on("effect", [&] { return LetterBoardRig::active(rig.particle_1); });
  // Either clip of the pool may be picked, so the plays of both are added together.
  t.on("celebration", [&] {
    return rig.plays_of(kCelebration, kLetterCompleteIds[0]) + rig.plays_of(kCelebration, kLetterCompleteIds[1]) == 1;
  });
  t.on("popped", [&] { return std::fabs(letter->local_scale().x - 1.2f) < 1e-4f; });
  // This condition keeps state: it raises the peak on every look and holds at the first scale
  // below it. The 1.19 threshold stops any dip before the full pop from counting.
  t.on("shrinking", [&] {
    peak = std::max(peak, letter->local_scale().x);
    return peak > 1.19f && letter->local_scale().x < peak;
  });
  t.on("walk-out callback", [&] {
    return !LetterBoardRig::active(rig.crab_hold) && LetterBoardRig::active(rig.colored_piece) &&
           !LetterBoardRig::active(rig.full_piece) && !rig.letter_slot(0)->active_self() && !rig.playing(kEffects);
  });
  t.on("speech", [&] {
    return rig.clip_on(kVoice) == first_complete_id(rig.selected()) && !LetterBoardRig::active(rig.particle_1);
  });
  t.on("end", [&] {
    return LetterBoardRig::active(rig.next_stage_button) && LetterBoardRig::active(rig.letter_button) &&
           rig.controller()->letter_piece_put_count == 0;
  });
  // The last mark is expected 6.4 seconds after the landing, so 12 seconds leave room for a late
  // event to be reported as late rather than missing.
  t.run(12);

  const double half = o.landing / 2;
  // With a landing clip of 0.8 seconds, half is 0.4. The walk-out is then due at 0.4, the effect
  // at 2.2, the callback at 2.4, the pop at 2.7, the speech at 5.0 and the end at 5.0 + 1.4 = 6.4.
  expect_marks(t, landed,
               {{"all crabs circle", 0},
                {"walk-out", half},
                {"effect", half + 1.8},
                {"celebration", half + 1.8},
                {"popped", half + 2.3},
                // The tween back starts at P/2 + 2.3 and moves from the next frame.
                {"shrinking", half + 2.3 + kFrame},
                {"walk-out callback", half + 2},
                {"speech", half + 4.6},
                {"end", half + 4.6 + o.first_complete}});
  EXPECT_NEAR(letter->local_scale().x, 1.0f, 1e-4f);
  EXPECT_EQ(rig.plays_of(kVoice, first_complete_id(rig.selected())), 1);
  EXPECT_TRUE(rig.board()->placed_pieces().empty());
  // Puzzle 1 is not done yet: the letter stage saves nothing.
  EXPECT_TRUE(rig.engine().prefs().snapshot().empty());
}

// One decoy is dropped before the right letter and the other is still carried, because the close
// treats them differently: only the carried one is hidden with a bob of its crab. The timeline
// after that is built from half the letter's name and half the landing clip.
TEST(LetterBoardClose, ChoiceStageTimelineAndDecoys) {
  BoardOptions o;
  o.ordinal = 12;
  LetterBoardRig rig(o);
  rig.boot();
  rig.play_letter_stage();
  rig.next_stage_button.get()->get_component<engine::Button>()->click();
  ASSERT_TRUE(rig.wait_until_draggable(2));

  // Decoy 0 is pulled up off its crab and falls away; decoy 1 stays carried.
  rig.drag_to(rig.candidates[0], {rig.candidates[0].get()->position().x, 200});
  // Gives the dropped decoy time to finish falling. The two assertions then make sure it is hidden
  // and has lost its drag component before the right letter lands.
  rig.run(0.7);
  ASSERT_FALSE(rig.candidates[0].get()->active_self());
  ASSERT_EQ(rig.candidates[0].get()->get_component<LetterPieceDrag>(), nullptr);
  const std::string crab0 = LetterBoardRig::path_of(rig.choice_crabs[0]);
  const std::string crab1 = LetterBoardRig::path_of(rig.choice_crabs[1]);
  const std::string crab2 = LetterBoardRig::path_of(rig.choice_crabs[2]);
  // A wrong drop of a decoy makes its crab bob as well, so the check after the landing compares
  // with this count and not with zero.
  const int crab0_bobs = rig.count("updown", crab0);

  rig.drop_on(rig.candidates[2], rig.choice_slot());
  const double landed = rig.now();
  EXPECT_TRUE(LetterBoardRig::active(rig.alphabet_with_colour));
  EXPECT_EQ(rig.clip_on(kVoice), letter_name_id(rig.selected()));
  EXPECT_FALSE(rig.candidates[1].get()->active_self()) << "the carried decoy vanishes at once";
  EXPECT_EQ(rig.count("updown", crab1), 1);
  EXPECT_EQ(rig.count("updown", crab0), crab0_bobs) << "a decoy already dropped makes no bob";
  EXPECT_EQ(rig.count("Incircle", crab2), 1);
  // Whatever a crab carries, its marker and letter included, must be hidden, while the child with
  // the body tag stays. If the body were hidden too, the crab would be invisible while it walks
  // out.
  for (std::size_t i = 0; i < rig.choice_crabs.size(); ++i) {
    SCOPED_TRACE("choice crab " + std::to_string(i));
    engine::Object* crab = rig.choice_crabs[i].get();
    ASSERT_NE(crab, nullptr);
    EXPECT_TRUE(rig.choice_bodies[i].get()->active_self()) << "the crab itself must walk out";
    for (engine::Object* child : crab->children())
      if (child->tag() != CrabExpressions::kBodyTag) {
        EXPECT_FALSE(child->active_self()) << child->path();
      }
  }

  Timeline t(rig);
  // A clip of the landing pool on the celebration channel, started after the landing.
  t.on("celebration", [&] {
    for (const Played& p : rig.plays_on(kCelebration))
      if (p.time > landed + 1e-9 && (p.clip == kLandingIds[0] || p.clip == kLandingIds[1])) return true;
    return false;
  });
  t.on("walk-out", [&] { return rig.count("walkOut", crab2) == 1 && LetterBoardRig::active(rig.particle_2); });
  t.on("walk-out callback", [&] {
    return LetterBoardRig::active(rig.alphabet_with_colour) && !LetterBoardRig::active(rig.small_letter) &&
           !LetterBoardRig::active(rig.crab_hold_full) && !rig.choice_slot()->active_self();
  });
  // The key is the prefix, the puzzle number 1 and the ordinal 12 written together with no
  // separator.
  t.on("end", [&] { return rig.h().pref("AlphabetProgress112") == 1; });
  // The effect is also off before the walk-out begins, so the walk-out trigger is required first.
  // Without it this mark would hold at the first look.
  t.on("particle off", [&] { return rig.count("walkOut", crab2) == 1 && !LetterBoardRig::active(rig.particle_2); });
  t.on("animal set up", [&] { return LetterBoardRig::active(rig.crab_animal_hold); });
  t.run(6);
  // Half of 0.6 and half of 0.8 give 0.3 and 0.4: the celebration is due at 0.3, the walk-out at
  // 0.7, its callback at 2.7 and the end at 2.8.
  const double n = o.letter_name / 2, p = o.landing / 2;
  expect_marks(t, landed,
               {{"celebration", n},
                {"walk-out", n + p},
                {"walk-out callback", n + p + 2},
                {"end", n + p + 2.1},
                {"particle off", n + p + 2.1},
                {"animal set up", n + p + 2.1}});
  EXPECT_EQ(rig.controller()->letter_piece_put_count, 0);
}

TEST(LetterBoardClose, AnimalStageTimeline) {
  struct Case {
    const char* name;
    bool animated;
  };
  for (const Case& c : {Case{"animated animal", true}, Case{"no animated animal", false}}) {
    SCOPED_TRACE(c.name);
    BoardOptions o;
    // With puzzle 1 crossed out the board goes straight to the animal stage, so neither earlier
    // stage has to be played.
    o.puzzle1_crossed = true;
    o.animated_animal = c.animated;
    LetterBoardRig rig(o);
    rig.boot();
    ASSERT_TRUE(rig.wait_until_draggable(3));
    for (int i = 0; i + 1 < o.animal_pieces; ++i) {
      rig.drop_on(rig.animal_pieces[static_cast<std::size_t>(i)], rig.animal_slot(i));
      rig.frames(2);
      // Each landing shows the next slot of the chain.
      EXPECT_TRUE(rig.animal_slot(i + 1)->active_self());
      // An animal slot is filled by showing its child 0 and switching off its own picture, whereas
      // a letter slot is filled by switching its own picture on.
      EXPECT_TRUE(rig.animal_slot(i)->child(0)->active_self());
      EXPECT_FALSE(LetterBoardRig::image_on(rig.animal_slot(i)));
    }
    EXPECT_EQ(rig.count("walkOut"), 0);
    const int last = o.animal_pieces - 1;
    rig.drop_on(rig.animal_pieces[static_cast<std::size_t>(last)], rig.animal_slot(last));
    const double landed = rig.now();
    EXPECT_EQ(rig.clip_on(kCelebration), kAnimalCompleteId);
    const std::string key = progress_key(2, o.ordinal);

    Timeline t(rig);
    t.on("walk-out", [&] { return rig.count("walkOut") == o.animal_pieces; });
    t.on("name", [&] {
      return rig.clip_on(kCelebration) == animal_name_id(rig.selected()) && LetterBoardRig::active(rig.name_label) &&
             LetterBoardRig::active(rig.particle_3) && !rig.playing(kEffects);
    });
    t.on("saved", [&] { return rig.h().pref(key) == 2; });
    t.on("animal sound", [&] { return rig.clip_on(kObjectName) == animal_sound_id(rig.selected()); });
    t.on("end", [&] {
      return LetterBoardRig::active(rig.next_button2) && LetterBoardRig::active(rig.anim_play_button) &&
             !LetterBoardRig::active(rig.particle_3);
    });
    t.run(8);
    const double p = o.animal_complete / 2;
    // The last wait is a third of the animation state's length, 1.5 / 3 = 0.5, or a fixed 2
    // seconds without an animated animal. With p at 0.45, the name is due at 2.45, the save at
    // 3.55 and the end at 4.05 or 5.55.
    const double tail = c.animated ? o.animal_state / 3 : 2.0;
    expect_marks(t, landed,
                 {{"walk-out", p},
                  {"name", p + 2},
                  {"saved", p + 2 + o.animal_name},
                  {"animal sound", p + 2 + o.animal_name},
                  {"end", p + 2 + o.animal_name + tail}});
    // The animation replaces the assembled outline. Its state machine is built disabled, so
    // finding it enabled shows that the close started it.
    if (c.animated) {
      EXPECT_FALSE(LetterBoardRig::active(rig.animal_outline));
      EXPECT_TRUE(LetterBoardRig::active(rig.animal_anim));
      EXPECT_TRUE(rig.animal_anim.get()->get_component<engine::AnimationStateMachine>()->enabled());
    } else {
      EXPECT_TRUE(LetterBoardRig::active(rig.animal_outline)) << "the assembled pieces stay";
    }
    // The label grew to 1.4 and went back to 1.
    EXPECT_NEAR(rig.name_label.get()->local_scale().x, 1.0f, 1e-4f);
  }
}

// ---- progress ----

TEST(LetterBoardProgress, KeysCarryTheOrdinalAndPuzzleTwoCrossedOutEndsAfterTheChoice) {
  struct Case {
    int ordinal;
    bool puzzle2_crossed;
  };
  // The ordinals cover the first and last letters and a two-digit one, since the number is
  // appended to the key without padding: puzzle 2 of letter 1 would be AlphabetProgress21.
  for (const Case& c : {Case{12, false}, Case{28, false}, Case{12, true}, Case{1, true}}) {
    SCOPED_TRACE("ordinal " + std::to_string(c.ordinal) + (c.puzzle2_crossed ? " puzzle 2 crossed out" : ""));
    BoardOptions o;
    o.ordinal = c.ordinal;
    o.puzzle2_crossed = c.puzzle2_crossed;
    LetterBoardRig rig(o);
    rig.boot();
    rig.play_letter_stage();
    rig.play_choice_stage();
    const std::string first = "AlphabetProgress1" + std::to_string(c.ordinal);
    const std::string second = "AlphabetProgress2" + std::to_string(c.ordinal);
    // Beside the progress, the order the letter was begun in (the grown-ups' practice list).
    const std::string begun = "LetterBegun" + std::to_string(c.ordinal);
    // The whole store is compared, so an extra key fails as well as a missing one. The animal's
    // key must not appear before its own stage is finished.
    EXPECT_EQ(rig.engine().prefs().snapshot(), (std::map<std::string, int>{{first, 1}, {begun, 1}}));
    if (c.puzzle2_crossed) {
      EXPECT_TRUE(LetterBoardRig::active(rig.next_button2));
      EXPECT_TRUE(LetterBoardRig::active(rig.anim_play_button));
      // Ten seconds give an animal stage that started late the time to show its crabs or play its
      // instructions.
      rig.run(10);
      EXPECT_FALSE(LetterBoardRig::active(rig.crab_animal_hold));
      EXPECT_FALSE(LetterBoardRig::active(rig.animal_outline));
      EXPECT_EQ(rig.plays_of(kVoice, kInstructions2Id), 0);
      EXPECT_EQ(rig.engine().prefs().snapshot(), (std::map<std::string, int>{{first, 1}, {begun, 1}}));
      continue;
    }
    EXPECT_FALSE(LetterBoardRig::active(rig.next_button2)) << "the animal comes first";
    rig.play_animal_stage();
    EXPECT_EQ(rig.engine().prefs().snapshot(), (std::map<std::string, int>{{first, 1}, {second, 2}, {begun, 1}}));
  }
}

// ---- overlapping flights ----

// Piece 1 is still flying when piece 2, released after it, lands on its slot
// and brings the count to 3: the stage closes once, when piece 1 lands last.
TEST(LetterBoardOverlap, LetterStageClosesOnceWhenTheLastFlightLands) {
  BoardOptions o;
  o.piece_distance = 3000;
  LetterBoardRig rig(o);
  rig.boot();
  ASSERT_TRUE(rig.wait_until_draggable(1));
  rig.drop_on(rig.letter_pieces[0], rig.letter_slot(0));
  rig.frames(2);

  // The offset (-1200, -500) is 1300 units long, a flight of about 0.52 seconds. A single drag
  // step keeps the next drop short enough to finish while this piece is still in the air.
  rig.drag_to(rig.letter_pieces[1], rig.letter_slot(1)->anchored_position() + engine::Vec2{-1200, -500}, 1);
  ASSERT_EQ(rig.board()->flights_in_air(1), 1);
  rig.drop_on(rig.letter_pieces[2], rig.letter_slot(2), 1);
  EXPECT_FALSE(rig.letter_pieces[2].get()->active_self()) << "landed at once";
  // The count rises when a release is accepted, not when the piece lands, so it can reach 3 with a
  // flight still under way. Closing the stage therefore also needs no flight left in the air.
  EXPECT_EQ(rig.controller()->letter_piece_put_count, 3);
  ASSERT_EQ(rig.board()->flights_in_air(1), 1) << "piece 1 still on its way";
  EXPECT_FALSE(rig.board()->stage_closing(1));
  rig.drain();
  EXPECT_EQ(rig.count("Incircle", LetterBoardRig::path_of(rig.letter_crabs[2])), 1) << "a plain landing";

  ASSERT_TRUE(rig.run_until([&] { return !rig.letter_pieces[1].get()->active_self(); }, 2));
  const double last_landed = rig.now();
  EXPECT_TRUE(rig.board()->stage_closing(1));
  ASSERT_TRUE(rig.run_until([&] { return LetterBoardRig::active(rig.next_stage_button); }));
  // Runs on past the end of the close, so that a second close would leave extra walk-outs or clips
  // for the counts below to catch.
  rig.run(3);

  EXPECT_EQ(rig.count("walkOut"), 3) << "one walk-out per crab";
  for (const auto& crab : rig.letter_crabs) {
    const auto walk = rig.fired_of("walkOut", LetterBoardRig::path_of(crab));
    ASSERT_EQ(walk.size(), 1u);
    EXPECT_NEAR(walk[0].time - last_landed, o.landing / 2, kTolerance) << "timed from the last landing";
  }
  EXPECT_EQ(rig.plays_of(kVoice, first_complete_id(rig.selected())), 1);
  EXPECT_EQ(rig.plays_of(kCelebration, kLetterCompleteIds[0]) + rig.plays_of(kCelebration, kLetterCompleteIds[1]), 1);
  EXPECT_EQ(rig.controller()->letter_piece_put_count, 0);
}

// The same in the animal stage with every slot shown: one close, one saved
// key, one animal name, one set of final controls.
TEST(LetterBoardOverlap, AnimalStageClosesOnce) {
  BoardOptions o;
  o.puzzle1_crossed = true;
  o.piece_distance = 3000;
  // Every slot must be visible from the start. Normally a slot appears only when the previous
  // piece lands, and here the first piece is still flying when the other two are dropped.
  o.animal_slots_shown = 3;
  LetterBoardRig rig(o);
  rig.boot();
  ASSERT_TRUE(rig.wait_until_draggable(3));
  // About 1253 units from the slot, or half a second of flight, which outlasts the two quick drops
  // that follow.
  rig.drag_to(rig.animal_pieces[0], rig.animal_slot(0)->anchored_position() + engine::Vec2{-1100, -600}, 1);
  rig.drop_on(rig.animal_pieces[1], rig.animal_slot(1), 1);
  rig.drop_on(rig.animal_pieces[2], rig.animal_slot(2), 1);
  EXPECT_EQ(rig.controller()->letter_piece_put_count, 3);
  EXPECT_EQ(rig.board()->flights_in_air(3), 1);
  EXPECT_EQ(rig.plays_of(kCelebration, kAnimalCompleteId), 0) << "not complete while a piece flies";

  ASSERT_TRUE(rig.run_until([&] { return LetterBoardRig::active(rig.next_button2); }));
  rig.run(6);
  EXPECT_EQ(rig.plays_of(kCelebration, kAnimalCompleteId), 1);
  EXPECT_EQ(rig.plays_of(kCelebration, animal_name_id(rig.selected())), 1);
  EXPECT_EQ(rig.count("walkOut"), 3);
  EXPECT_EQ(rig.h().pref(progress_key(2, o.ordinal)), 2);
}

// ---- the animal chain ----

TEST(LetterBoardAnimalChain, APieceWithoutNextPieceShowsNothingAndTheStageGoesOn) {
  struct Case {
    const char* name;
    int slots_shown;
    bool completes;  // the animal can still be finished
  };
  for (const Case& c : {Case{"next slot already shown", 2, true}, Case{"next slot hidden", 1, false}}) {
    SCOPED_TRACE(c.name);
    BoardOptions o;
    o.puzzle1_crossed = true;
    // Only the link from piece 0 to slot 1 is cut. Piece 1 still leads to slot 2, so the chain can
    // go on if slot 1 is already visible.
    o.animal_without_next = {0};
    o.animal_slots_shown = c.slots_shown;
    LetterBoardRig rig(o);
    rig.boot();
    ASSERT_TRUE(rig.wait_until_draggable(3));
    rig.drop_on(rig.animal_pieces[0], rig.animal_slot(0));
    rig.frames(2);
    EXPECT_FALSE(rig.animal_pieces[0].get()->active_self());
    EXPECT_TRUE(rig.animal_slot(0)->child(0)->active_self());
    EXPECT_EQ(rig.animal_slot(1)->active_self(), c.slots_shown >= 2) << "nothing more is shown";
    // Hidden in both cases at this point, since slot 2 appears only when piece 1 lands.
    EXPECT_FALSE(rig.animal_slot(2)->active_self());
    EXPECT_EQ(rig.count("Incircle", LetterBoardRig::path_of(rig.animal_crabs[0])), 1);
    EXPECT_EQ(rig.board()->flights_in_air(3), 0);
    EXPECT_EQ(rig.board(), LetterBoard::instance.get());

    rig.drop_on(rig.animal_pieces[1], rig.animal_slot(1));
    rig.frames(2);
    if (!c.completes) {
      // Its slot is not shown: a wrong drop, the piece goes back to its crab.
      rig.run(0.3);
      EXPECT_TRUE(rig.animal_pieces[1].get()->active_self());
      // Only piece 0 is counted: a refused release does not raise the count, so the stage cannot
      // complete by mistake.
      EXPECT_EQ(rig.controller()->letter_piece_put_count, 1);
      EXPECT_EQ(rig.count("LatterGiven", LetterBoardRig::path_of(rig.animal_crabs[1])), 1);
      continue;
    }
    // Accepted because the landing of piece 1 has just shown slot 2, which lets the stage reach
    // its end.
    rig.drop_on(rig.animal_pieces[2], rig.animal_slot(2));
    ASSERT_TRUE(rig.run_until([&] { return LetterBoardRig::active(rig.next_button2); }));
    EXPECT_EQ(rig.h().pref(progress_key(2, o.ordinal)), 2);
  }
}

// ---- missing authored references ----

// A flight whose piece or slot disappears on the way ends there and stops
// counting as in the air; the other pieces of the stage go on.
TEST(LetterBoardMissing, AFlightThatLosesItsPieceOrSlotEndsAlone) {
  for (const char* lost : {"piece", "slot"}) {
    SCOPED_TRACE(lost);
    BoardOptions o;
    o.piece_distance = 3000;
    LetterBoardRig rig(o);
    rig.boot();
    ASSERT_TRUE(rig.wait_until_draggable(1));
    // At 1300 units the flight lasts about half a second, so the piece or the slot is destroyed
    // while it is still on its way.
    rig.drag_to(rig.letter_pieces[0], rig.letter_slot(0)->anchored_position() + engine::Vec2{-1200, -500}, 1);
    ASSERT_EQ(rig.board()->flights_in_air(1), 1);
    if (std::string(lost) == "piece")
      rig.world().destroy(rig.letter_pieces[0].get());
    else
      rig.world().destroy(rig.letter_slot(0));
    // The flight finds the loss when it next steps at a frame's end. It must then leave the in-air
    // count, because a flight counted for ever would keep the stage from closing.
    rig.frames(2);
    EXPECT_EQ(rig.board()->flights_in_air(1), 0);
    EXPECT_TRUE(rig.board()->placed_pieces().empty());

    rig.drop_on(rig.letter_pieces[1], rig.letter_slot(1));
    rig.frames(2);
    EXPECT_FALSE(rig.letter_pieces[1].get()->active_self());
    EXPECT_TRUE(LetterBoardRig::image_on(rig.letter_slot(1)));
    EXPECT_EQ(rig.count("Incircle", LetterBoardRig::path_of(rig.letter_crabs[1])), 1);
  }
}

// Without a landing clip to time it by, the letter stage's close ends at its
// first wait: the slots are filled and the crabs react, but they stay.
TEST(LetterBoardMissing, AnEmptyCelebrationPoolEndsTheCloseBeforeTheWalkOut) {
  LetterBoardRig rig;
  rig.boot();
  // Emptied before the first drop, so every landing in this run finds the pool empty.
  rig.controller()->letter_put_celebration_sound.clear();
  ASSERT_TRUE(rig.wait_until_draggable(1));
  for (int i = 0; i < 3; ++i) {
    rig.drop_on(rig.letter_pieces[static_cast<std::size_t>(i)], rig.letter_slot(i));
    rig.frames(2);
    EXPECT_TRUE(LetterBoardRig::image_on(rig.letter_slot(i)));
  }
  // One reaction for each of the first two landings and three for the last, so the completing
  // landing gets as far as making all the crabs react.
  EXPECT_EQ(rig.count("Incircle"), 5);
  // Longer than the 6.4 seconds a full close takes with the default clips, so the missing walk-out
  // and button are not just late.
  rig.run(8);
  EXPECT_EQ(rig.count("walkOut"), 0);
  EXPECT_TRUE(LetterBoardRig::active(rig.crab_hold));
  EXPECT_FALSE(LetterBoardRig::active(rig.next_stage_button));
  EXPECT_EQ(rig.board(), LetterBoard::instance.get());
}

}  // namespace
}  // namespace game::letter_board_testing
