// The letter board's rounds: registration, the opening of each stage with
// its crab shuffle, the decoy letters of the choice stage, the "nextCaller"
// line, the coloured letter's name animation and the animal replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "tests/game/letter_puzzles/letter_board_fixture.h"

namespace game::letter_board_testing {
namespace {

// Waits are checked once per frame, so an event can be seen up to one frame after it was due. The
// extra 1e-6 absorbs rounding in the summed clock.
constexpr double kTolerance = kFrame + 1e-6;

// Keeps the order of the list instead of sorting, so the result records which crab stands where.
// Pairs compare by x first, then y, which lets callers sort them and store whole orders in a set.
// Each reference must be live, because it is dereferenced unchecked.
std::vector<std::pair<float, float>> positions(const std::vector<engine::ObjectRef>& crabs) {
  std::vector<std::pair<float, float>> out;
  for (const auto& c : crabs) out.emplace_back(c.get()->anchored_position().x, c.get()->anchored_position().y);
  return out;
}

// Counts only log lines that equal the text exactly. The tests rely on each read using up the
// lines it returns: a second call reports what was written since the first, not a running total.
int next_caller_lines(LetterBoardRig& rig) {
  auto lines = rig.h().new_log_lines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), "nextCaller"));
}

// Gives null both for a dead reference and for a live object without the component, so a caller
// that may meet either has to check the result.
LetterPieceDrag* drag_of(const engine::ObjectRef& piece) {
  return piece.get() ? piece.get()->get_component<LetterPieceDrag>() : nullptr;
}

// ---- registration ----

TEST(LetterBoardRegistration, SecondBoardDestroysItselfAndAReloadedSceneRegistersAnew) {
  LetterBoardRig rig;
  rig.boot();
  LetterBoard* first = rig.board();
  ASSERT_NE(first, nullptr);

  // The copy joins a scene whose board is already registered. One frame is enough for it to
  // disappear, and the first board must still be the registered one afterwards.
  engine::Object* copy = rig.world().create_object("SecondBoard");
  copy->add_component<LetterBoard>();
  rig.frames(1);
  EXPECT_EQ(rig.find("SecondBoard"), nullptr);
  EXPECT_EQ(rig.board(), first);

  // The scene again: the old board went with it and does not count as live.
  rig.engine().scenes().load(0);
  rig.frames(1);
  ASSERT_NE(rig.board(), nullptr);
  // The old pointer serves only as an address to compare with here; its object went with the
  // scene, so it must not be dereferenced after the load.
  EXPECT_NE(rig.board(), first);
  EXPECT_NE(rig.find(kBoardPath), nullptr);
}

// ---- openings ----

TEST(LetterBoardOpening, LetterStageInstructionsThenWalkInThenPiecesDraggable) {
  LetterBoardRig rig;
  rig.boot();
  const double t0 = rig.now();
  const auto& o = rig.options();
  EXPECT_EQ(rig.clip_on(kVoice), kInstructionsId);
  // The crabs' holder is already showing while the instructions play, but no crab has been told to
  // walk yet. The count of walk-ins is therefore the sign that the instructions have ended.
  EXPECT_TRUE(LetterBoardRig::active(rig.crab_hold));
  EXPECT_EQ(rig.count("walkIn"), 0);

  // A press on a piece while the crabs are still coming does nothing.
  ASSERT_TRUE(rig.run_until([&] { return rig.count("walkIn") == 3; }));
  EXPECT_NEAR(rig.now(), t0 + o.instructions, kTolerance);
  EXPECT_EQ(rig.clip_on(kEffects), "sfx/crab_in");
  EXPECT_TRUE(rig.playing(kEffects));
  rig.run(1.0);
  const int picks_before = rig.plays_of(kEffects, "sfx/pick");
  rig.drag_to(rig.letter_pieces[1], {0, 0}, 2);
  EXPECT_EQ(rig.plays_of(kEffects, "sfx/pick"), picks_before);
  EXPECT_EQ(rig.on_drag_layer("Piece"), nullptr);

  ASSERT_TRUE(rig.wait_until_draggable(1));
  // Two waits have been chained since t0, each of which may end a frame late, hence the doubled
  // tolerance.
  EXPECT_NEAR(rig.now(), t0 + o.instructions + LetterBoard::kCrabWalkSeconds, 2 * kTolerance);
  EXPECT_EQ(rig.crab_hold.get()->anchored_position(), LetterBoard::kCrabsInPosition);
  EXPECT_FALSE(rig.playing(kEffects));  // the walking loop is stopped on arrival
}

TEST(LetterBoardOpening, PuzzleOneCrossedOutStartsWithTheAnimal) {
  BoardOptions o;
  o.puzzle1_crossed = true;
  LetterBoardRig rig(o);
  rig.boot();
  // The line appears during boot itself, because boot sets up the animal stage directly when the
  // first puzzle is left out.
  EXPECT_EQ(next_caller_lines(rig), 1);
  EXPECT_FALSE(LetterBoardRig::active(rig.full_piece));
  EXPECT_TRUE(LetterBoardRig::active(rig.animal_outline));
  EXPECT_TRUE(LetterBoardRig::active(rig.crab_animal_hold));
  EXPECT_EQ(rig.clip_on(kVoice), kInstructions2Id);
  EXPECT_EQ(rig.board()->animal_piece_count(), o.animal_pieces);

  ASSERT_TRUE(rig.wait_until_draggable(3));
  EXPECT_FALSE(LetterBoardRig::active(rig.crab_hold));
  // Walk-ins are counted by object path here, since a plain count could not tell the letter crabs,
  // which must stay put, from the animal crabs, which must each start exactly once.
  EXPECT_EQ(rig.count("walkIn", LetterBoardRig::path_of(rig.letter_crabs[0])), 0);
  for (const auto& crab : rig.animal_crabs) EXPECT_EQ(rig.count("walkIn", LetterBoardRig::path_of(crab)), 1);
  EXPECT_EQ(rig.plays_of(kVoice, kInstructionsId), 0);
}

// Each stage's crabs trade places among their authored positions, and the
// right letter stays on entry 2 whichever place its crab takes.
TEST(LetterBoardOpening, CrabShuffleKeepsTheSetOfPositions) {
  // One row for each stage. The crab list is a pointer to member because every seed builds a new
  // rig, so a row can't hold the list itself. For the animal row the authored x of entry 3 is -500
  // + 250 * 3 = 250.
  struct Stage {
    const char* name;
    std::vector<engine::ObjectRef> LetterBoardRig::*crabs;
    void (*set_up)(LetterBoard&);  // null: the board's start sets it up
    float first_x, spacing;        // authored places: (first_x + spacing * i, 0)
  };
  const Stage stages[] = {
      {"letter", &LetterBoardRig::letter_crabs, nullptr, -400, 400},
      {"choice", &LetterBoardRig::choice_crabs, [](LetterBoard& b) { b.next_stage_click_function(); }, -400, 400},
      {"animal", &LetterBoardRig::animal_crabs, [](LetterBoard& b) { b.next_animal_caller(); }, -500, 250},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    std::set<std::vector<std::pair<float, float>>> orders;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
      BoardOptions o;
      o.seed = seed;
      o.animal_pieces = 4;
      LetterBoardRig rig(o);
      rig.boot();
      if (stage.set_up) stage.set_up(*rig.board());
      const auto& crabs = rig.*(stage.crabs);
      const auto now = positions(crabs);
      std::vector<std::pair<float, float>> authored;
      for (std::size_t i = 0; i < crabs.size(); ++i)
        authored.emplace_back(stage.first_x + stage.spacing * static_cast<float>(i), 0.0f);
      // Sorting a copy removes the shuffle but keeps duplicates. The spacing is positive, so the
      // authored list is already ascending, and equality means each place is taken exactly once.
      // Two crabs on one place would fail.
      auto sorted = now;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, authored) << "seed " << seed;
      // Stores the unsorted order. If the shuffle did nothing, all 24 seeds would insert the same
      // entry and the set would end with size 1.
      orders.insert(now);
      // Wherever its crab stands, the right letter is candidate 2 with the slot.
      if (std::string(stage.name) == "choice") {
        EXPECT_EQ(drag_of(rig.candidates[2])->slot.get(), rig.choice_slot());
      }
    }
    // The positions really move: more than one order turns up over the seeds.
    EXPECT_GT(orders.size(), 1u);
  }
}

// ---- the choice stage ----

struct DecoyCheck {
  int selected;
  std::vector<int> decoys;
};

// Reads entries 0 and 1 as decoys and entry 2 as the right letter, checking that picture, sound
// index and slot agree. It uses EXPECT because gtest's ASSERT needs a void function and this one
// returns a value. A decoy without its component is skipped, which leaves the list short for
// expect_valid to catch.
DecoyCheck read_candidates(LetterBoardRig& rig) {
  DecoyCheck out{rig.selected(), {}};
  for (int i = 0; i < 2; ++i) {
    LetterPieceDrag* d = drag_of(rig.candidates[static_cast<std::size_t>(i)]);
    EXPECT_NE(d, nullptr);
    if (!d) continue;
    out.decoys.push_back(d->letter_sound_index);
    EXPECT_EQ(d->slot.get(), nullptr) << "a decoy has no slot";
    auto* image = rig.candidates[static_cast<std::size_t>(i)].get()->get_component<engine::Image>();
    EXPECT_EQ(image->sprite.id(), coloured_letter_id(d->letter_sound_index));
  }
  LetterPieceDrag* right = drag_of(rig.candidates[2]);
  EXPECT_EQ(right->letter_sound_index, rig.selected());
  EXPECT_EQ(right->slot.get(), rig.choice_slot());
  EXPECT_EQ(rig.candidates[2].get()->get_component<engine::Image>()->sprite.id(), coloured_letter_id(rig.selected()));
  return out;
}

void expect_valid(const DecoyCheck& c) {
  // The size check is fatal because the last comparison indexes both entries. It leaves only this
  // function, so the calling test carries on.
  ASSERT_EQ(c.decoys.size(), 2u);
  for (int d : c.decoys) {
    EXPECT_NE(d, c.selected);
    EXPECT_GE(d, 0);
    EXPECT_LT(d, kLetters);
  }
  EXPECT_NE(c.decoys[0], c.decoys[1]);
}

TEST(LetterBoardChoice, DecoysAreNeverTheSelectedLetterNorEachOther) {
  // Holds ordered pairs, so the same two letters drawn the other way round count as a second
  // entry.
  std::set<std::pair<int, int>> pairs_for_five;
  for (int ordinal : {1, 2, 5, 14, 27, 28}) {
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
      SCOPED_TRACE("ordinal " + std::to_string(ordinal) + " seed " + std::to_string(seed));
      BoardOptions o;
      o.ordinal = ordinal;
      o.seed = seed;
      LetterBoardRig rig(o);
      rig.boot();
      rig.board()->next_stage_click_function();
      DecoyCheck c = read_candidates(rig);
      expect_valid(c);
      // The board's own record must match the candidates in order as well: first draw on entry 0,
      // second on entry 1.
      EXPECT_EQ(rig.board()->drawn_letters(), std::vector<std::int32_t>(c.decoys.begin(), c.decoys.end()));
      if (ordinal == 5) pairs_for_five.insert({c.decoys[0], c.decoys[1]});
    }
  }
  EXPECT_GT(pairs_for_five.size(), 3u) << "the decoys are drawn at random";
}

// Set up again and again on one board: earlier draws never leak into the
// next, so the selected letter is never offered as a decoy.
TEST(LetterBoardChoice, RepeatedSetUpDrawsAFreshPair) {
  BoardOptions o;
  o.ordinal = 3;
  LetterBoardRig rig(o);
  rig.boot();
  for (int round = 0; round < 200; ++round) {
    rig.board()->next_stage_click_function();
    // If draws piled up between set-ups, the second round would already show 4 entries instead of
    // 2. The check is fatal, so a broken round stops the test at once.
    ASSERT_EQ(rig.board()->drawn_letters().size(), 2u) << "round " << round;
    expect_valid(read_candidates(rig));
  }
}

// Two decoys that differ from the selected letter and each other need three
// letters; with fewer the set-up stops instead of drawing for ever.
TEST(LetterBoardChoice, TooFewLettersToDrawFromStopsTheSetUp) {
  for (int letters : {0, 1, 2}) {
    SCOPED_TRACE(letters);
    BoardOptions o;
    o.ordinal = 1;
    LetterBoardRig rig(o);
    rig.boot();
    // The list is cut after boot, so the board starts with its full set of letters and only the
    // choice set-up meets the shortage.
    rig.controller()->colored_letter.resize(static_cast<std::size_t>(letters));
    rig.board()->next_stage_click_function();
    // Three seconds is far longer than the short delay before the choice crabs normally walk, so a
    // count of zero means the walk-in was never started, not that it is still pending.
    rig.run(3);
    EXPECT_EQ(rig.count("walkIn", LetterBoardRig::path_of(rig.choice_crabs[0])), 0);
    EXPECT_TRUE(rig.board()->drawn_letters().empty());
  }
}

TEST(LetterBoardChoice, OpeningWaitsAFifthOfASecondThenCandidatesBecomeDraggable) {
  LetterBoardRig rig;
  rig.boot();
  rig.play_letter_stage();
  rig.next_stage_button.get()->get_component<engine::Button>()->click();
  const double t0 = rig.now();
  // No frame has run since the click, so these three checks show that the click itself swaps the
  // letter stage for the choice stage.
  EXPECT_FALSE(LetterBoardRig::active(rig.colored_piece));
  EXPECT_TRUE(LetterBoardRig::active(rig.crab_hold_full));
  EXPECT_TRUE(LetterBoardRig::active(rig.small_letter));
  ASSERT_TRUE(rig.run_until([&] { return rig.count("walkIn", LetterBoardRig::path_of(rig.choice_crabs[0])) > 0; }));
  EXPECT_NEAR(rig.now(), t0 + LetterBoard::kChoiceWalkInDelay, kTolerance);
  // The candidates can't be picked up while their crabs are walking; the colliders are still off
  // at the moment the walk starts.
  EXPECT_FALSE(LetterBoardRig::collider_on(rig.candidates[0]));
  ASSERT_TRUE(rig.wait_until_draggable(2));
  EXPECT_NEAR(rig.now(), t0 + LetterBoard::kChoiceWalkInDelay + LetterBoard::kCrabWalkSeconds, 2 * kTolerance);
}

// ---- "nextCaller" ----

struct LogCase {
  // The expected numbers are counts since the previous read, not totals. A -1 marks a step the
  // case never reaches, because the loop moves on after the animal stage.
  const char* name;
  bool puzzle1_crossed, puzzle2_crossed;
  int at_boot, at_next_stage, at_choice_close;
};

TEST(LetterBoardLog, NextCallerIsWrittenWhenTheChoiceOrAnimalStageIsSetUp) {
  const LogCase cases[] = {
      {"all puzzles", false, false, 0, 1, 1},
      {"puzzle 2 crossed out", false, true, 0, 1, 0},
      {"puzzle 1 crossed out", true, false, 1, -1, -1},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoardOptions o;
    o.puzzle1_crossed = c.puzzle1_crossed;
    o.puzzle2_crossed = c.puzzle2_crossed;
    LetterBoardRig rig(o);
    // Discards whatever was logged before boot, so that the first count covers boot alone.
    rig.h().new_log_lines();
    rig.boot();
    EXPECT_EQ(next_caller_lines(rig), c.at_boot);
    if (c.puzzle1_crossed) {
      rig.play_animal_stage();
      EXPECT_EQ(next_caller_lines(rig), 0) << "nothing more after the animal";
      continue;
    }
    rig.play_letter_stage();
    EXPECT_EQ(next_caller_lines(rig), 0) << "the letter stage writes none";
    rig.next_stage_button.get()->get_component<engine::Button>()->click();
    EXPECT_EQ(next_caller_lines(rig), c.at_next_stage) << "written inside the click";
    ASSERT_TRUE(rig.wait_until_draggable(2));
    rig.drop_on(rig.candidates[2], rig.choice_slot());
    // Nothing until the close hands over, then the line in that very frame.
    ASSERT_TRUE(rig.run_until(
        [&] { return !LetterBoardRig::active(rig.particle_2) && rig.h().pref("AlphabetProgress15") == 1; }));
    // With all puzzles the close sets up the animal stage and writes one line; with puzzle 2
    // crossed out it writes none. The eight seconds that follow would expose a late or repeated
    // line.
    EXPECT_EQ(next_caller_lines(rig), c.at_choice_close);
    rig.run(8);
    EXPECT_EQ(next_caller_lines(rig), 0);
  }
}

// ---- the coloured letter's name ----

TEST(LetterBoardLetterName, ButtonIsHeldOffUntilTheShakeEnds) {
  LetterBoardRig rig;
  rig.boot();
  rig.play_letter_stage();
  engine::Button* button = rig.letter_button.get()->get_component<engine::Button>();
  ASSERT_TRUE(button->interactable);
  // Without this wait the shake left over from the stage's close could be mistaken for the one the
  // click starts.
  rig.run(1.5);  // the close's own shake is over
  engine::Object* letter = rig.colored_piece.get();

  const int names_before = rig.plays_of(kVoice, letter_name_id(rig.selected()));
  button->click();
  const double t0 = rig.now();
  EXPECT_EQ(rig.plays_of(kVoice, letter_name_id(rig.selected())), names_before + 1);
  EXPECT_FALSE(button->interactable);
  rig.run(0.25);
  // A quarter of a second is halfway through the half-second hold, where the letter must be
  // visibly enlarged.
  EXPECT_GT(letter->local_scale().x, 1.05f);
  button->click();  // held off: no second name
  EXPECT_EQ(rig.plays_of(kVoice, letter_name_id(rig.selected())), names_before + 1);

  ASSERT_TRUE(rig.run_until([&] { return button->interactable; }));
  EXPECT_NEAR(rig.now(), t0 + 0.5, 2 * kTolerance);
  // The button's release and the letter's last step need not fall in the same frame, so two more
  // frames pass before the rest pose is checked.
  rig.frames(2);
  EXPECT_NEAR(letter->local_scale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(letter->local_euler().z, 0.0f, 1e-3f);
  button->click();
  EXPECT_EQ(rig.plays_of(kVoice, letter_name_id(rig.selected())), names_before + 2);
}

// ---- the animal replay ----

struct ReplayCase {
  const char* name;
  bool animated, sound;
};

// Whether the button returns depends on the animated animal alone. The sound changes only the play
// count, so the case with a sound but no animation still leaves the button hidden.
TEST(LetterBoardReplay, ReplaysTheAnimalAndBringsTheButtonBackAfterItsState) {
  const ReplayCase cases[] = {
      {"animated with its sound", true, true},
      {"animated, no sound", true, false},
      {"no animated animal", false, true},
      {"neither an animated animal nor a sound", false, false},
  };
  for (const ReplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoardOptions o;
    o.puzzle1_crossed = true;
    o.animated_animal = c.animated;
    o.animal_sound = c.sound;
    LetterBoardRig rig(o);
    rig.boot();
    rig.play_animal_stage();
    ASSERT_TRUE(LetterBoardRig::active(rig.anim_play_button));
    // The sound may already have played during the stage, so the replay is judged by the increase
    // over this number.
    const int sounds_before = rig.plays_of(kObjectName, animal_sound_id(rig.selected()));

    engine::AnimationStateMachine* machine =
        c.animated ? rig.animal_anim.get()->get_component<engine::AnimationStateMachine>() : nullptr;
    // Moves the state off zero first; otherwise a click that failed to restart it could still read
    // a time of 0.
    if (machine) machine->advance(0.7f);
    rig.anim_play_button.get()->get_component<engine::Button>()->click();
    const double t0 = rig.now();
    EXPECT_FALSE(LetterBoardRig::active(rig.anim_play_button));
    EXPECT_EQ(rig.plays_of(kObjectName, animal_sound_id(rig.selected())), sounds_before + (c.sound ? 1 : 0));
    if (machine) {
      EXPECT_NEAR(machine->current_state_time(), 0.0, 1e-9) << "restarted";
    }

    // Without an animation this wait is expected to run its full four seconds and return false.
    const bool back = rig.run_until([&] { return LetterBoardRig::active(rig.anim_play_button); }, 4);
    if (!c.animated) {
      EXPECT_FALSE(back) << "nothing to replay: the button stays away";
      continue;
    }
    ASSERT_TRUE(back);
    // The wait covers the whole state from the restart. Had it counted on from the earlier
    // position, the button would be back about 0.7 seconds too soon.
    EXPECT_NEAR(rig.now(), t0 + o.animal_state, kTolerance);
  }
}

TEST(LetterBoardNameLabel, ScalesBackAfterItsPause) {
  LetterBoardRig rig;
  rig.boot();
  engine::Object* label = rig.name_label.get();
  // Enlarged by hand, so the test needs no stage to be played and measures scale_down by itself.
  label->set_local_scale({1.4f, 1.4f, 1.4f});
  rig.board()->scale_down();
  rig.run(0.7);
  // After 0.7 seconds the label must still be untouched, and by 0.9 seconds plus one frame it must
  // be back at 1. The two checks thus bracket both the pause and the shrinking.
  EXPECT_NEAR(label->local_scale().x, 1.4f, 1e-4f);
  rig.run(0.2 + kFrame);
  EXPECT_NEAR(label->local_scale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::letter_board_testing
