// The letter piece's drag handler on a small board: what a press does to the
// piece, the crab's lift reaction during a drag, and the outcome of a
// release in each stage - accepted, sent back, dropped as a decoy, or
// ignored - driven through the real pointer.
#include "game/letter_puzzles/letter_piece_drag.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/headless_audio.h"
#include "engine/media/state_machine_desc.h"
#include "engine/platform/random.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/characters/crab_expressions.h"
#include "game/components.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/state/game_state.h"
#include "tests/game/audio/sound_fixture.h"
#include "tests/support/headless_audio.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;
const char* const kTriggers[] = {"walkIn", "walkOut",      "LatterGiven",   "Incircle",
                                 "updown", "upExpression", "downExpression"};

// Knows every crab trigger and is left disabled, so triggers stay raised
// until the test reads them off.
engine::StateMachineDesc crab_graph() {
  engine::StateMachineDesc d;
  d.states.push_back({"idle", {}, 1});
  for (const char* t : kTriggers) {
    d.states.push_back({t, {}, 1});
    d.transitions.push_back({engine::AnimTransition::kAnyState, static_cast<int>(d.states.size()) - 1, t});
  }
  return d;
}

void expect_near(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Board layout, in canvas units. The board, its outline and the drag layer
// all sit at the canvas centre, so the drag layer and the slots' parent share
// one frame. Crab i stands at (-400 + 400 i, -245) and carries its piece
// 80 above its centre.
constexpr Vec2 kSlot{300, 200};
constexpr Vec2 kSlotSize{150, 150};
constexpr Vec2 kPieceSize{100, 100};
Vec2 home_of(int crab) { return {-400.0f + 400.0f * static_cast<float>(crab), -165}; }

class DragRig : public ::testing::Test {
 protected:
  void SetUp() override { rebuild(); }

  // A fresh engine and board: each case of a table starts from the same scene.
  void rebuild() {
    h.reset();
    e.reset();
    e = std::make_unique<engine::Engine>(test_support::headless_audio_options());
    h = std::make_unique<engine::Harness>(*e);
    crabs.clear();
    anims.clear();
    pieces.clear();
    markers.clear();
    register_game_types();
    engine::random().seed(11);
    for (const char* id : {"sfx/own_start", "sfx/click", "sfx/crab_in", "sfx/crab_out", "sfx/pick", "sfx/wrong",
                           "voice/great", "voice/match", "voice/build", "sfx/select", "sfx/swipe", "sfx/cheer"})
      game::testing::add_clip(id, 0.2);
    for (int i = 0; i < 28; ++i) game::testing::add_clip("voice/letter" + std::to_string(i), 0.5);

    engine::World& w = e->world();
    state = game::testing::build_game_state(w);
    state->selected_letter = 5;
    game::testing::build_sound_manager(w);

    engine::Object* cam = w.create_object("Main Camera");
    cam->set_tag("MainCamera");
    cam->add_component<engine::Camera>();
    controller = cam->add_component<LetterPuzzleScene>();
    for (int i = 0; i < 28; ++i)
      controller->letter_names.push_back(game::testing::clip("voice/letter" + std::to_string(i)));
    controller->letter_put_celebration_sound = {game::testing::clip("sfx/cheer")};

    engine::Object* canvas = rect_object("Canvas", nullptr, {0, 0}, {1920, 1080});
    canvas->add_component<engine::Canvas>();
    engine::Object* board_object = rect_object("Board", canvas, {0, 0}, {1920, 1080});
    outline = rect_object("Outline", board_object, {0, 0}, {1920, 1080});
    slot = rect_object("1", outline, kSlot, kSlotSize);
    slot->add_component<engine::Image>()->set_enabled(false);
    engine::Object* holder = rect_object("Crabs", board_object, {0, -245}, {1500, 300});
    for (int i = 0; i < 3; ++i) {
      engine::Object* c =
          rect_object("Crab" + std::to_string(i), holder, {-400.0f + 400.0f * static_cast<float>(i), 0}, {200, 200});
      auto* anim = c->add_component<engine::AnimationStateMachine>();
      anim->set_graph(crab_graph());
      anim->set_enabled(false);
      crabs.push_back(c->add_component<CrabExpressions>());
      anims.push_back(anim);
      engine::Object* circle = rect_object("Circle", c, {0, 80}, {120, 120});
      auto* marker = circle->add_component<engine::Image>();
      marker->raycast_target = false;
      engine::Object* p = rect_object("Piece", c, {0, 80}, kPieceSize);
      p->add_component<engine::Image>();
      p->add_component<engine::BoxCollider>();
      auto* d = p->add_component<LetterPieceDrag>();
      d->stage = 1;
      d->slot = slot;
      d->piece_distance = 50;
      d->transparent_circle_image = marker;
      d->crab_expressions = crabs.back();
      d->letter_sound_index = 4;
      d->drag_match_index = 1;
      pieces.push_back(p);
      markers.push_back(marker);
    }
    layer = rect_object("DragLayer", board_object, {0, 0}, {1920, 1080});
    for (engine::Object* p : pieces) p->get_component<LetterPieceDrag>()->mouse_down_child = layer;
    board = board_object->add_component<LetterBoard>();
    h->frames(1);
    taken();
  }

  engine::Object* rect_object(const std::string& name, engine::Object* parent, Vec2 at, Vec2 size) {
    engine::Object* o = e->world().create_object(name, parent);
    o->add_rect();
    o->set_anchored_position(at);
    o->set_size_delta(size);
    return o;
  }

  LetterPieceDrag* drag(int i) const { return pieces[i]->get_component<LetterPieceDrag>(); }

  // Triggers raised on crab i since the last call.
  std::multiset<std::string> taken(int i) {
    std::multiset<std::string> out;
    for (const char* t : kTriggers) {
      if (!anims[i]->is_trigger_set(t)) continue;
      out.insert(t);
      anims[i]->reset_trigger(t);
    }
    return out;
  }
  void taken() {
    for (int i = 0; i < 3; ++i) taken(i);
  }
  // Frames, reading crab i's triggers after each so none is counted twice as one.
  std::multiset<std::string> frames_on(int i, int count) {
    std::multiset<std::string> out;
    for (int f = 0; f < count; ++f) {
      h->frames(1);
      out.merge(taken(i));
    }
    return out;
  }

  // Press at the piece's centre, move to `to` in `steps` frames, keep holding.
  void press_and_move(int i, Vec2 to, int steps = 5) {
    Vec2 from = engine::Harness::centre_of(*pieces[i]);
    h->press(from);
    for (int s = 1; s < steps; ++s) h->move(from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)));
    h->move(to);
  }
  double now() { return e->world().time().time; }
  void run_until(double t) {
    while (now() + 1e-9 < t) h->frames(1);
  }

  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<engine::Harness> h;
  GameState* state = nullptr;
  LetterPuzzleScene* controller = nullptr;
  LetterBoard* board = nullptr;
  engine::Object* outline = nullptr;
  engine::Object* slot = nullptr;
  engine::Object* layer = nullptr;
  std::vector<CrabExpressions*> crabs;
  std::vector<engine::AnimationStateMachine*> anims;
  std::vector<engine::Object*> pieces;
  std::vector<engine::Image*> markers;
};

TEST_F(DragRig, PressTakesThePieceOntoTheDragLayerEnlarged) {
  struct Case {
    const char* name;
    bool has_slot;
    Vec2 held_size;
  };
  const Case cases[] = {
      {"with a slot: the slot's size", true, kSlotSize},
      {"a decoy: 1.4 times its own size", false, kPieceSize * 1.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rebuild();
    LetterPieceDrag* d = drag(0);
    d->stage = 2;
    if (!c.has_slot) d->slot = engine::ObjectRef();
    int downs = 0;
    d->action_down_event.subscribe([&] { ++downs; });
    h->press(home_of(0));
    engine::Object* p = pieces[0];
    EXPECT_EQ(p->parent(), layer);
    expect_near(p->position().xy(), home_of(0));
    expect_near(p->size_delta(), c.held_size);
    expect_near(d->drag_up_size, kPieceSize);
    expect_near(state->is_old_position.xy(), home_of(0));
    EXPECT_FALSE(markers[0]->enabled());
    EXPECT_EQ(downs, 1);
    // The board heard the pick-up.
    EXPECT_EQ(h->channel("SoundManager")->clip, "sfx/pick");
  }
}

TEST_F(DragRig, PieceFollowsThePointerWithItsPressOffset) {
  // Pressed 20 right of and 10 below its centre, it keeps that offset.
  h->press(home_of(0) + Vec2{20, -10});
  h->move({100, 50});
  expect_near(pieces[0]->position().xy(), Vec2{80, 60});
  h->move({-200, 120});
  expect_near(pieces[0]->position().xy(), Vec2{-220, 130});
}

TEST_F(DragRig, EventsAreRaisedForEveryPressDragStepAndRelease) {
  int down = 0, move = 0, up = 0;
  LetterPieceDrag* d = drag(0);
  d->action_down_event.subscribe([&] { ++down; });
  auto move_id = d->action_move_event.subscribe([&] { ++move; });
  d->action_up_event.subscribe([&] { ++up; });
  press_and_move(0, {-400, 300}, 4);
  h->frames(2);  // held still: a drag step each frame all the same
  h->release();
  EXPECT_EQ(down, 1);
  EXPECT_EQ(move, 6);
  EXPECT_EQ(up, 1);
  d->action_move_event.unsubscribe(move_id);
  h->seconds(0.3f);
  press_and_move(0, {-400, 300}, 3);
  h->release();
  EXPECT_EQ(move, 6);
  EXPECT_EQ(down, 2);
  EXPECT_EQ(up, 2);
}

TEST_F(DragRig, CrabLiftsOnceADragAfterAFifthOfASecond) {
  h->press(home_of(0));
  // Drag steps run every held frame; 11 of them are less than 0.2 s.
  std::multiset<std::string> early = frames_on(0, 11);
  EXPECT_EQ(early.count("updown"), 0u);
  std::multiset<std::string> later = frames_on(0, 60);
  EXPECT_EQ(later.count("updown"), 1u);
  h->release();
  taken(0);
  h->seconds(0.3f);
  // A new drag starts its own count.
  h->press(home_of(0));
  EXPECT_EQ(frames_on(0, 11).count("updown"), 0u);
  EXPECT_EQ(frames_on(0, 3).count("updown"), 1u);
}

TEST_F(DragRig, TapWithoutMovementFarFromTheSlotGoesBack) {
  h->press(home_of(0));
  expect_near(pieces[0]->size_delta(), kSlotSize);
  h->release();
  double released = now();
  EXPECT_EQ(taken(0).count("LatterGiven"), 1u);
  EXPECT_EQ(h->channel("SoundManager")->clip, "sfx/wrong");
  // Enlarged on the drag layer until the return.
  run_until(released + 0.15 - 1.5 * kFrame);
  EXPECT_EQ(pieces[0]->parent(), layer);
  expect_near(pieces[0]->size_delta(), kSlotSize);
  run_until(released + 0.15 + kFrame);
  EXPECT_EQ(pieces[0]->parent()->name(), "Crab0");
  expect_near(pieces[0]->position().xy(), home_of(0));
  expect_near(pieces[0]->size_delta(), kPieceSize);
  EXPECT_TRUE(markers[0]->enabled());
  EXPECT_TRUE(pieces[0]->get_component<engine::BoxCollider>()->enabled());
  // A tap is shorter than the lift reaction.
  EXPECT_EQ(frames_on(0, 60).count("updown"), 0u);
}

TEST_F(DragRig, WrongDropWaitsWhereReleasedThenGoesHome) {
  press_and_move(0, {-100, 300});
  h->release();
  double released = now();
  run_until(released + 0.1);
  expect_near(pieces[0]->position().xy(), Vec2{-100, 300});
  run_until(released + 0.15 + kFrame);
  expect_near(pieces[0]->position().xy(), home_of(0));
  // Home again it can be picked up as before.
  h->press(home_of(0));
  EXPECT_EQ(pieces[0]->parent(), layer);
}

TEST_F(DragRig, LaterPressMovesTheReturnOfAnEarlierWrongDrop) {
  press_and_move(0, {-100, 300});
  h->release();
  // Within the 0.15 s, another piece is pressed: the shared press position
  // is now its own, and the first piece goes back there.
  h->press(home_of(1));
  expect_near(state->is_old_position.xy(), home_of(1));
  h->seconds(0.2f);
  EXPECT_EQ(pieces[0]->parent()->name(), "Crab0");
  expect_near(pieces[0]->position().xy(), home_of(1));
  h->release();
}

TEST_F(DragRig, PressedAgainBeforeItsReturnThePieceKeepsItsHome) {
  press_and_move(0, {-100, 300});
  h->release();
  // Grabbed again while waiting to go back, and dropped wrongly again.
  h->press({-100, 300});
  h->move({-50, 320});
  h->release();
  h->seconds(0.2f);
  EXPECT_EQ(pieces[0]->parent()->name(), "Crab0");
  expect_near(pieces[0]->position().xy(), home_of(0));
  expect_near(pieces[0]->size_delta(), kPieceSize);
  EXPECT_TRUE(markers[0]->enabled());
}

TEST_F(DragRig, PressedAgainDuringItsReturnThePieceStaysUnderTheFinger) {
  // Dropped wrongly far from home, then taken again at once, 20 right of and
  // 10 below its centre, and moved across the board.
  const Vec2 dropped{300, -450};
  const Vec2 grip{20, -10};
  press_and_move(0, dropped);
  h->release();
  h->frames(2);
  h->press(dropped + grip);
  expect_near(pieces[0]->position().xy(), dropped);
  EXPECT_EQ(pieces[0]->parent(), layer);
  for (Vec2 finger : {Vec2{250, -400}, Vec2{-300, 100}, Vec2{-700, 350}}) {
    SCOPED_TRACE(::testing::Message() << "finger at " << finger.x << ", " << finger.y);
    h->move(finger);
    expect_near(pieces[0]->position().xy(), finger - grip);
  }
  // It kept home as its home: the return it cut short is not waiting, and a
  // wrong drop now takes it back to its crab.
  EXPECT_FALSE(drag(0)->is_invoking("backTopostion"));
  expect_near(state->is_old_position.xy(), home_of(0));
  expect_near(drag(0)->drag_up_size, kPieceSize);
  h->release();
  h->seconds(0.2f);
  EXPECT_EQ(pieces[0]->parent()->name(), "Crab0");
  expect_near(pieces[0]->position().xy(), home_of(0));
  // And taken a third time during the return, it is placed on its slot.
  press_and_move(0, dropped);
  h->release();
  h->press(dropped);
  h->move(kSlot);
  expect_near(pieces[0]->position().xy(), kSlot);
  h->release();
  EXPECT_EQ(drag(0), nullptr);
  EXPECT_EQ(controller->letter_piece_put_count, 1);
}

enum class Outcome { Accepted, Back, Decoy, Nothing };

const char* outcome_name(Outcome o) {
  switch (o) {
    case Outcome::Accepted:
      return "accepted";
    case Outcome::Back:
      return "sent back";
    case Outcome::Decoy:
      return "dropped as a decoy";
    case Outcome::Nothing:
      return "ignored";
  }
  return "?";
}

TEST_F(DragRig, ReleaseOutcomeByStage) {
  struct Case {
    const char* name;
    int stage;
    bool has_slot;
    const char* slot_name;
    bool slot_shown;
    bool outline_shown;
    Vec2 release;  // in the drag layer's frame (= canvas units)
    Outcome expected;
  };
  const Vec2 edge = kSlot + Vec2{30, 40};  // exactly 50 from the slot
  const Case cases[] = {
      {"letter piece exactly at its distance", 1, true, "1", true, true, edge, Outcome::Accepted},
      {"letter piece just beyond it", 1, true, "1", true, true, kSlot + Vec2{30, 40.5f}, Outcome::Back},
      {"letter piece without a slot", 1, false, "1", true, true, kSlot, Outcome::Nothing},
      {"right letter on its outline", 2, true, "1", true, true, edge, Outcome::Accepted},
      {"right letter far away, up high", 2, true, "1", true, true, {-400, 400}, Outcome::Back},
      {"right letter far away, down low", 2, true, "1", true, true, {-400, -300}, Outcome::Back},
      {"decoy at y -100", 2, false, "1", true, true, {-400, -100}, Outcome::Decoy},
      {"decoy at y -100.5", 2, false, "1", true, true, {-400, -100.5f}, Outcome::Back},
      {"decoy on the outline", 2, false, "1", true, true, kSlot, Outcome::Decoy},
      {"animal piece on its slot", 3, true, "1", true, true, kSlot, Outcome::Accepted},
      {"animal piece on its slot while it is hidden", 3, true, "1", false, true, kSlot, Outcome::Back},
      {"animal piece on a slot of another number", 3, true, "2", true, true, kSlot, Outcome::Back},
      {"animal piece far from its slot", 3, true, "1", true, true, {-400, 300}, Outcome::Back},
      {"animal slot shown though its parent is hidden", 3, true, "1", true, false, edge, Outcome::Accepted},
      {"animal slot whose name is not a number", 3, true, "Head", true, true, kSlot, Outcome::Nothing},
      {"animal piece without a slot", 3, false, "1", true, true, kSlot, Outcome::Nothing},
      {"stage 0", 0, true, "1", true, true, kSlot, Outcome::Nothing},
      {"stage 4", 4, true, "1", true, true, kSlot, Outcome::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": expected " + outcome_name(c.expected));
    rebuild();
    LetterPieceDrag* d = drag(0);
    d->stage = c.stage;
    if (!c.has_slot) d->slot = engine::ObjectRef();
    slot->set_name(c.slot_name);
    slot->set_active(c.slot_shown);
    outline->set_active(c.outline_shown);
    press_and_move(0, c.release);
    // The piece is where the release is judged.
    expect_near(pieces[0]->anchored_position(), c.release, 0);
    h->release();
    std::multiset<std::string> reaction = taken(0);
    engine::Object* p = pieces[0];
    auto* collider = p->get_component<engine::BoxCollider>();
    switch (c.expected) {
      case Outcome::Accepted:
        EXPECT_EQ(p->get_component<LetterPieceDrag>(), nullptr);
        EXPECT_FALSE(collider->enabled());
        EXPECT_EQ(p->parent(), layer);
        EXPECT_EQ(controller->letter_piece_put_count, 1);
        EXPECT_EQ(reaction.count("LatterGiven"), 0u);
        break;
      case Outcome::Back:
        EXPECT_EQ(reaction.count("LatterGiven"), 1u);
        EXPECT_EQ(reaction.count("updown"), 0u);
        h->seconds(0.2f);
        EXPECT_EQ(p->parent()->name(), "Crab0");
        expect_near(p->position().xy(), home_of(0));
        EXPECT_NE(p->get_component<LetterPieceDrag>(), nullptr);
        EXPECT_TRUE(collider->enabled());
        EXPECT_EQ(controller->letter_piece_put_count, 0);
        break;
      case Outcome::Decoy:
        EXPECT_EQ(reaction.count("updown"), 1u);
        EXPECT_EQ(reaction.count("LatterGiven"), 0u);
        EXPECT_EQ(p->parent()->name(), "Crab0");
        expect_near(p->size_delta(), kPieceSize);
        expect_near(p->position().xy(), c.release);
        EXPECT_FALSE(collider->enabled());
        EXPECT_EQ(controller->letter_piece_put_count, 0);
        break;
      case Outcome::Nothing:
        EXPECT_TRUE(reaction.empty());
        h->seconds(1.0f);
        // Left where it was released, as it was held.
        EXPECT_EQ(p->parent(), layer);
        expect_near(p->position().xy(), c.release);
        EXPECT_NE(p->get_component<LetterPieceDrag>(), nullptr);
        EXPECT_TRUE(collider->enabled());
        EXPECT_EQ(controller->letter_piece_put_count, 0);
        break;
    }
  }
}

TEST_F(DragRig, AcceptedPieceFliesAndCannotBePressedAgain) {
  press_and_move(0, kSlot + Vec2{30, 40});
  h->release();
  ASSERT_EQ(drag(0), nullptr);
  // 50 units at 2500 a second: landed within a few frames, and its crab reacts.
  std::multiset<std::string> reaction = frames_on(0, 5);
  EXPECT_FALSE(pieces[0]->active_self());
  EXPECT_EQ(reaction.count("Incircle"), 1u);
  // Shown again, the placed piece takes no press: nothing is picked up.
  pieces[0]->set_active(true);
  state->is_old_position = {1, 2, 3};
  h->press(engine::Harness::centre_of(*pieces[0]));
  h->release();
  EXPECT_EQ(state->is_old_position, (Vec3{1, 2, 3}));
}

TEST_F(DragRig, DroppedDecoyTiltsFallsAndDisappears) {
  LetterPieceDrag* d = drag(0);
  d->stage = 2;
  d->slot = engine::ObjectRef();
  press_and_move(0, {-400, 0});
  h->release();
  const double released = now();
  engine::Object* p = pieces[0];
  // Back in its crab, upright and in place for a tenth of a second.
  const Vec2 start = p->anchored_position();
  expect_near(start, Vec2{0, 245});
  run_until(released + 0.1 - 1.5 * kFrame);
  EXPECT_NEAR(p->euler().z, 0, 1e-3);
  expect_near(p->anchored_position(), start);
  // The tilt: 40 degrees over 0.1 s, linear (a tween starts moving the frame after it is made).
  run_until(released + 0.15 + kFrame);
  EXPECT_NEAR(p->euler().z, 20, 40 * kFrame / 0.1f + 0.1f);
  run_until(released + 0.25);
  EXPECT_NEAR(p->euler().z, 40, 1e-2);
  // The fall toward y = -260 over 0.7 s, linear, x unchanged.
  run_until(released + 0.45 + kFrame);
  const float fall = start.y - (-260.0f);
  EXPECT_NEAR(p->anchored_position().y, start.y - fall * 0.5f, fall * kFrame / 0.7f + 0.5f);
  EXPECT_NEAR(p->anchored_position().x, 0, 1e-3);
  EXPECT_TRUE(p->active_self());
  ASSERT_NE(p->get_component<LetterPieceDrag>(), nullptr);
  // Cut off 0.5 s into the fall: hidden, its handler gone.
  run_until(released + 0.6 + kFrame);
  EXPECT_FALSE(p->active_self());
  EXPECT_EQ(p->get_component<LetterPieceDrag>(), nullptr);
  EXPECT_GT(p->anchored_position().y, -260.0f);
}

}  // namespace
}  // namespace game
