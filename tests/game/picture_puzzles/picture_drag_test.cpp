// The picture drag handler through the real pointer: press, drag steps and
// release on a small picture board, with the board, the crab and the sound
// manager all real.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/headless_audio.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/characters/crab_expressions.h"
#include "game/components.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_drag.h"
#include "game/picture_puzzles/picture_puzzle_scene.h"
#include "game/state/game_state.h"
#include "tests/game/audio/sound_fixture.h"
#include "tests/support/headless_audio.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kHome{-500, -300};  // where the holder puts the pictures
constexpr Vec2 kPlace{400, 200};   // the first picture's place
constexpr Vec2 kPictureSize{100, 100};
constexpr Vec2 kPlaceSize{180, 160};
constexpr float kReach = 50;  // piece_distance

engine::Object* rect(engine::World& w, const std::string& name, engine::Object* parent, Vec2 at, Vec2 size) {
  engine::Object* o = w.create_object(name, parent);
  o->add_rect();
  o->set_anchored_position(at);
  o->set_size_delta(size);
  return o;
}

// A crab whose machine shows which reactions it had: from "idle" a trigger
// moves it into that reaction's state and is used up; a second firing of the
// same trigger stays latched, since nothing leaves a reaction state.
engine::StateMachineDesc crab_graph() {
  engine::StateMachineDesc g;
  for (const char* name : {"idle", "updown", "LatterGiven", "Incircle"}) {
    engine::AnimState state;
    state.name = name;
    g.states.push_back(state);
  }
  for (int to : {1, 2, 3}) {
    engine::AnimTransition t;
    t.from = 0;
    t.to = to;
    t.trigger = g.states[to].name;
    g.transitions.push_back(t);
  }
  return g;
}

struct PictureLayout {
  int stage = PictureDrag::kCrabStage;
  bool with_place = true;
  bool with_letter_drag = false;  // a switched-off letter-piece handler on the picture too
};

class PictureBoardRig {
  PictureLayout layout_;
  engine::Engine engine_;

 public:
  explicit PictureBoardRig(PictureLayout layout = {})
      : layout_(layout), engine_(test_support::headless_audio_options()), h(engine_) {
    register_game_types();
    for (const char* id : {"sfx/click", "sfx/pick", "sfx/wrong", "sfx/crab_in", "sfx/crab_out", "sfx/own_start",
                           "voice/great", "voice/match", "voice/build", "sfx/select", "sfx/swipe"})
      testing::add_clip(id, 0.2);
    for (const char* id : {"loop/bubble", "loop/sea", "loop/ingame"}) testing::add_clip(id, 30);
    engine_.scenes().add_code_scene("Puzzles34", [this](engine::World& w) { build(w); });
    engine_.scenes().load(0);
    engine_.step();
  }

  engine::Engine& engine() { return engine_; }
  engine::World& world() { return engine_.world(); }
  GameState& gm() { return *GameState::instance.get(); }
  PicturePuzzleScene* controller() {
    engine::Object* cam = world().find_by_path("Main Camera");
    return cam ? cam->get_component<PicturePuzzleScene>() : nullptr;
  }
  engine::Object* find(const std::string& path) { return h.find(path); }
  // Held by handle: its path changes as it moves between parents.
  engine::Object* picture() { return picture_.get(); }
  PictureDrag* drag() { return picture()->get_component<PictureDrag>(); }
  engine::Object* layer() { return find("Canvas/Board/Layer"); }
  engine::Object* holder() { return find("Canvas/Board/Holder"); }
  engine::AnimationStateMachine* crab() { return find("Canvas/Crab")->get_component<engine::AnimationStateMachine>(); }
  std::string effect() { return SoundManager::instance.get()->own_channel()->clip_ref().id(); }
  bool circle_shown() { return drag()->transparent_circle_image.get()->enabled(); }
  bool collider_on() { return picture()->get_component<engine::BoxCollider>()->enabled(); }
  Vec2 where() { return picture()->position().xy(); }

  // Presses the picture where it rests, holds it for `frames` drag steps
  // spread evenly up to `to`, and lets go there.
  void drag_to(Vec2 to, int frames = 10) { h.drag_between(kHome, to, frames); }

  engine::Harness h;

 private:
  void build(engine::World& w) {
    testing::build_game_state(w);
    testing::build_sound_manager(w);

    engine::Object* cam = w.create_object("Main Camera");
    cam->set_tag(engine::kMainCameraTag);
    cam->add_component<engine::Camera>();
    auto* controller = cam->add_component<PicturePuzzleScene>();

    engine::Object* canvas = rect(w, "Canvas", nullptr, {0, 0}, {1920, 1080});
    canvas->add_component<engine::Canvas>();
    engine::Object* board_object = rect(w, "Board", canvas, {0, 0}, {1920, 1080});
    auto* board = board_object->add_component<PictureBoard>();

    engine::Object* places = rect(w, "Places", board_object, {0, 0}, {1920, 1080});
    engine::Object* place = rect(w, "Place", places, kPlace, kPlaceSize);
    place->add_component<engine::Image>()->set_enabled(false);
    engine::Object* place2 = rect(w, "Place2", places, {-400, 200}, kPlaceSize);
    place2->add_component<engine::Image>()->set_enabled(false);
    engine::Object* dark = rect(w, "Dark", places, kPlace, kPlaceSize);
    dark->add_component<engine::Image>()->raycast_target = false;
    // Two places per puzzle: one accepted picture never completes one here.
    board->picture_place = {place, place2};
    board->piece_place_transform = {place, place2};

    engine::Object* holder = rect(w, "Holder", board_object, kHome, {300, 300});
    engine::Object* layer = rect(w, "Layer", board_object, {0, 0}, {1920, 1080});

    engine::Object* crab_object = rect(w, "Crab", canvas, {-500, -420}, {200, 100});
    crab_object->add_component<engine::AnimationStateMachine>()->set_graph(crab_graph());
    auto* crab = crab_object->add_component<CrabExpressions>();
    board->carrier_crabs = {crab};

    // The second picture rests beside the first one; it has its own place.
    add_picture(w, "Picture", holder, {0, 0}, layout_.with_place ? place : nullptr, dark, layer, crab);
    add_picture(w, "Other", holder, {120, 0}, place2, nullptr, layer, crab);
    (void)controller;
  }

  void add_picture(engine::World& w, const std::string& name, engine::Object* holder, Vec2 at, engine::Object* place,
                   engine::Object* dark, engine::Object* layer, CrabExpressions* crab) {
    engine::Object* p = rect(w, name, holder, at, kPictureSize);
    p->add_component<engine::Image>();
    p->add_component<engine::BoxCollider>();
    engine::Object* circle = rect(w, "Circle", p, {0, 0}, {120, 120});
    auto* circle_image = circle->add_component<engine::Image>();
    circle_image->raycast_target = false;  // the picture takes the press, not its ring
    auto* d = p->add_component<PictureDrag>();
    d->stage = layout_.stage;
    d->slot = place;
    d->dark_pieces = dark;
    d->piece_distance = kReach;
    d->mouse_down_child = layer;
    d->transparent_circle_image = circle_image;
    d->crab_expressions = crab;
    if (name != "Picture") return;
    picture_ = p;
    if (layout_.with_letter_drag) p->add_component<LetterPieceDrag>()->set_enabled(false);
  }

  engine::ObjectRef picture_;
};

// ---------------------------------------------------------------------------
// Release outcomes.

struct ReleaseCase {
  const char* name;
  int stage;
  Vec2 release_at;
  bool accepted;
};

TEST(PictureRelease, AcceptedWithinReachOfThePlaceMissedBeyondIt) {
  const std::vector<ReleaseCase> cases = {
      {"crab picture at exactly the reach", 1, kPlace + Vec2{kReach, 0}, true},
      {"crab picture at the reach on a slant", 1, kPlace + Vec2{-30, 40}, true},
      {"crab picture on the place", 1, kPlace, true},
      {"crab picture just beyond the reach", 1, kPlace + Vec2{kReach + 0.5f, 0}, false},
      {"crab picture far away", 1, {0, 0}, false},
      {"water picture at exactly the reach", 2, kPlace + Vec2{0, -kReach}, true},
      {"water picture just beyond the reach", 2, kPlace + Vec2{0, -kReach - 0.5f}, false},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    PictureBoardRig b({.stage = c.stage});
    b.drag_to(c.release_at);
    EXPECT_EQ(b.controller()->letter_piece_put_count, c.accepted ? 1 : 0);
    EXPECT_EQ(b.collider_on(), !c.accepted);
    if (c.accepted) {
      // It flies inside the drag layer.
      EXPECT_EQ(b.picture()->parent(), b.layer());
      EXPECT_NE(b.effect(), "sfx/wrong");
    } else {
      EXPECT_EQ(b.effect(), "sfx/wrong");
    }
  }
}

TEST(PictureRelease, AnAcceptedPictureIsDoneWithThePointer) {
  PictureBoardRig b({.with_letter_drag = true});
  ASSERT_NE(b.picture()->get_component<LetterPieceDrag>(), nullptr);
  b.drag_to(kPlace + Vec2{10, 10});
  EXPECT_FALSE(b.collider_on());
  EXPECT_EQ(b.picture()->get_component<LetterPieceDrag>(), nullptr);
  EXPECT_NE(b.picture()->get_component<PictureDrag>(), nullptr);
  b.h.seconds(1);
  // Nothing brings it back: its ring stays hidden and it lies on its place.
  EXPECT_FALSE(b.circle_shown());
  EXPECT_EQ(b.controller()->letter_piece_put_count, 1);
  EXPECT_FALSE(b.drag()->is_invoking("backTopostion"));
  // A press where it went reaches nothing.
  Vec3 before = b.gm().is_old_position;
  b.h.press(kPlace);
  b.h.release();
  EXPECT_EQ(b.gm().is_old_position, before);
}

TEST(PictureRelease, OtherStagesLeaveThePictureWhereItWasLetGo) {
  PictureBoardRig b({.stage = 3});
  const Vec2 at{100, 50};
  b.drag_to(at);
  b.h.seconds(1);
  EXPECT_EQ(b.where(), at);
  EXPECT_EQ(b.picture()->size_delta(), kPlaceSize);  // still the size it was held at
  EXPECT_EQ(b.picture()->parent(), b.holder());
  EXPECT_TRUE(b.collider_on());
  EXPECT_EQ(b.controller()->letter_piece_put_count, 0);
  EXPECT_NE(b.effect(), "sfx/wrong");
}

// ---------------------------------------------------------------------------
// Press and drag.

TEST(PicturePress, TheHeldPictureTakesItsPlacesSizeOrGrowsByTwoFifths) {
  struct Case {
    bool with_place;
    Vec2 held_size;
  };
  for (Case c : {Case{true, kPlaceSize}, Case{false, kPictureSize * 1.4f}}) {
    SCOPED_TRACE(c.with_place);
    PictureBoardRig b({.with_place = c.with_place});
    b.h.press(kHome);
    EXPECT_NEAR(b.picture()->size_delta().x, c.held_size.x, 1e-4f);
    EXPECT_NEAR(b.picture()->size_delta().y, c.held_size.y, 1e-4f);
    EXPECT_EQ(b.drag()->drag_up_size, kPictureSize);
    EXPECT_EQ(b.drag()->exited_child.get(), b.holder());
    EXPECT_EQ(b.gm().is_old_position, (Vec3{kHome.x, kHome.y, 0}));
    EXPECT_FALSE(b.circle_shown());
    EXPECT_EQ(b.effect(), "sfx/pick");
  }
}

TEST(PicturePress, OnlyACrabsPictureMovesToTheDragLayerAtThePress) {
  for (int stage : {1, 2}) {
    SCOPED_TRACE(stage);
    PictureBoardRig b({.stage = stage});
    b.h.press(kHome);
    EXPECT_EQ(b.picture()->parent(), stage == 1 ? b.layer() : b.holder());
    EXPECT_EQ(b.where(), kHome);  // re-parenting keeps it where it was
  }
}

TEST(PictureDrag, ThePointOfThePictureUnderTheFingerStaysUnderIt) {
  PictureBoardRig b;
  const Vec2 grip{-530, -280};  // off the picture's centre
  b.h.press(grip);
  b.h.move({0, 0});
  EXPECT_EQ(b.where(), (Vec2{30, -20}));
  b.h.move({100, 100});
  EXPECT_EQ(b.where(), (Vec2{130, 80}));
}

TEST(PictureDrag, TheCrabReactsOnceToADragOfAFifthOfASecondOrMore) {
  struct Case {
    int stage;
    int drag_frames;  // sixtieths of a second
    bool reacts;
  };
  const std::vector<Case> cases = {{1, 10, false}, {1, 20, true}, {1, 90, true}, {2, 90, false}};
  for (Case c : cases) {
    SCOPED_TRACE(::testing::Message() << "stage " << c.stage << ", " << c.drag_frames << " frames");
    PictureBoardRig b({.stage = c.stage});
    b.h.press(kHome);
    for (int i = 0; i < c.drag_frames; ++i) b.h.move(kHome + Vec2{static_cast<float>(i), 0});
    EXPECT_EQ(b.drag()->is_down_called, c.reacts);
    b.h.frames(1);  // the machine takes the trigger on its next update
    EXPECT_EQ(b.crab()->current_state_name(), c.reacts ? "updown" : "idle");
    // Not fired a second time in the same drag.
    EXPECT_FALSE(b.crab()->is_trigger_set("updown"));
    b.h.release();
    EXPECT_FALSE(b.drag()->is_down_called);
    EXPECT_EQ(b.drag()->timer, 0);
  }
}

// ---------------------------------------------------------------------------
// Going back after a miss.

TEST(PictureReturn, AMissedPictureWaitsThenJumpsBackAsItWas) {
  for (int stage : {1, 2}) {
    SCOPED_TRACE(stage);
    PictureBoardRig b({.stage = stage});
    const Vec2 miss{0, 0};
    b.drag_to(miss);
    // A water picture goes back under its holder at once, a crab's picture
    // only with the return.
    EXPECT_EQ(b.picture()->parent(), stage == 2 ? b.holder() : b.layer());
    EXPECT_EQ(b.where(), miss);
    EXPECT_EQ(b.picture()->size_delta(), kPlaceSize);
    EXPECT_FALSE(b.circle_shown());

    // Frame by frame: it stays put until the return, then is home in one step.
    int frames = 0;
    while (b.where() == miss && frames < 60) {
      b.h.frames(1);
      ++frames;
    }
    EXPECT_GE(frames, 9);  // 0.15 s is nine frames
    EXPECT_LE(frames, 10);
    EXPECT_EQ(b.where(), kHome);
    EXPECT_EQ(b.picture()->size_delta(), kPictureSize);
    EXPECT_EQ(b.picture()->parent(), b.holder());
    EXPECT_EQ(b.picture()->anchored_position(), (Vec2{0, 0}));
    EXPECT_TRUE(b.circle_shown());
    EXPECT_TRUE(b.collider_on());
  }
}

TEST(PictureReturn, ACrabsPictureMissedMakesItsCrabReactInstead) {
  PictureBoardRig b;
  b.drag_to({0, 0}, 5);  // shorter than the crab's lift reaction
  b.h.frames(1);
  EXPECT_EQ(b.crab()->current_state_name(), "LatterGiven");
}

TEST(PictureReturn, ATapFarFromThePlaceIsAMissAtThePickUpPoint) {
  PictureBoardRig b;
  b.h.press(kHome);
  EXPECT_EQ(b.picture()->size_delta(), kPlaceSize);
  b.h.release();
  EXPECT_EQ(b.effect(), "sfx/wrong");
  EXPECT_EQ(b.controller()->letter_piece_put_count, 0);
  b.h.frames(1);
  EXPECT_EQ(b.crab()->current_state_name(), "LatterGiven");  // no lift reaction before it
  b.h.seconds(0.2f);
  EXPECT_EQ(b.where(), kHome);
  EXPECT_EQ(b.picture()->size_delta(), kPictureSize);
  EXPECT_TRUE(b.circle_shown());
}

TEST(PictureReturn, ALaterPressElsewhereDecidesWhereAMissedPictureGoes) {
  // One shared slot for the press position: the latest press wins, so a
  // picture missed just before another one is picked up goes back to where
  // that one lay.
  PictureBoardRig b;
  b.drag_to({0, 0});
  const Vec2 other_home = kHome + Vec2{120, 0};
  b.h.press(other_home);
  EXPECT_EQ(b.gm().is_old_position, (Vec3{other_home.x, other_home.y, 0}));
  b.h.seconds(0.2f);
  EXPECT_EQ(b.where(), other_home);
  // Its own size and parent are still its own.
  EXPECT_EQ(b.picture()->size_delta(), kPictureSize);
  EXPECT_EQ(b.picture()->parent(), b.holder());
}

TEST(PictureReturn, APressOnAPictureOnItsWayBackKeepsItUnderTheFinger) {
  for (int stage : {1, 2}) {
    SCOPED_TRACE(::testing::Message() << "stage " << stage);
    PictureBoardRig b({.stage = stage});
    const Vec2 miss{300, -450};
    const Vec2 grip{20, -10};
    b.drag_to(miss);
    b.h.frames(2);
    // Pressed again where it waits, off its centre, and dragged about.
    b.h.press(miss + grip);
    EXPECT_EQ(b.where(), miss);
    for (Vec2 finger : {Vec2{250, -400}, Vec2{-300, 100}, Vec2{-700, 350}}) {
      SCOPED_TRACE(::testing::Message() << "finger at " << finger.x << ", " << finger.y);
      b.h.move(finger);
      EXPECT_EQ(b.where(), finger - grip);
    }
    // Home is still home: the cut-short return is not waiting, and a miss now
    // sends it back as it was.
    EXPECT_FALSE(b.drag()->is_invoking("backTopostion"));
    EXPECT_EQ(b.gm().is_old_position, (Vec3{kHome.x, kHome.y, 0}));
    EXPECT_EQ(b.drag()->drag_up_size, kPictureSize);
    b.h.release();
    b.h.seconds(0.2f);
    EXPECT_EQ(b.where(), kHome);
    EXPECT_EQ(b.picture()->size_delta(), kPictureSize);
    EXPECT_EQ(b.picture()->parent(), b.holder());
    // Missed and taken again during the return, it can be placed.
    b.drag_to(miss);
    b.h.press(miss);
    b.h.move(kPlace);
    EXPECT_EQ(b.where(), kPlace);
    b.h.release();
    EXPECT_EQ(b.controller()->letter_piece_put_count, 1);
  }
}

// ---------------------------------------------------------------------------
// Content.

TEST(PictureContent, ABoardTemplateFillsTheHandlerByItsFieldNames) {
  engine::Engine engine;
  register_game_types();
  engine::ContentLoader loader(engine.world());
  engine::ContentLoad load = loader.load_text(R"({"objects": [
    {"name": "Board", "rect": {}, "children": [
      {"name": "Place", "rect": {}}, {"name": "Dark", "rect": {}}, {"name": "Layer", "rect": {}},
      {"name": "Crab", "components": [{"type": "SelfAnimcontroller"}]},
      {"name": "Picture", "rect": {}, "components": [
        {"type": "BoxCollider"},
        {"type": "DragPuzzle", "fields": {"pecice": "Board/Place", "DarkPieces": "Board/Dark", "stage": 2,
          "PicecDistance": 75.5, "MouseDownChild": "Board/Layer", "TransParenCircleImage": "Board/Picture/Circle",
          "selfAnimcontroller": "Board/Crab"}}],
       "children": [{"name": "Circle", "rect": {}, "components": [{"type": "Image"}]}]}]}]})",
                                              "board.json");
  EXPECT_TRUE(load.errors.empty());
  engine::World& w = engine.world();
  PictureDrag* d = w.find_by_path("Board/Picture")->get_component<PictureDrag>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->slot.get(), w.find_by_path("Board/Place"));
  EXPECT_EQ(d->dark_pieces.get(), w.find_by_path("Board/Dark"));
  EXPECT_EQ(d->stage, 2);
  EXPECT_EQ(d->piece_distance, 75.5f);
  EXPECT_EQ(d->mouse_down_child.get(), w.find_by_path("Board/Layer"));
  EXPECT_EQ(d->transparent_circle_image.get(), w.find_by_path("Board/Picture/Circle")->get_component<engine::Image>());
  EXPECT_EQ(d->crab_expressions.get(), w.find_by_path("Board/Crab")->get_component<CrabExpressions>());
  EXPECT_TRUE(d->call("backTopostion"));  // the return is reachable by its scheduled name
}

// ---------------------------------------------------------------------------
// Notifications.

TEST(PictureNotifications, PressEveryDragStepAndReleaseAreRaised) {
  PictureBoardRig b;
  int down = 0, moves = 0, up = 0;
  PictureDrag* d = b.drag();
  d->action_down_event.subscribe([&] { ++down; });
  auto move_id = d->action_move_event.subscribe([&] { ++moves; });
  d->action_up_event.subscribe([&] { ++up; });
  b.drag_to({0, 0}, 4);
  EXPECT_EQ(down, 1);
  EXPECT_EQ(moves, 4);
  EXPECT_EQ(up, 1);
  d->action_move_event.unsubscribe(move_id);
  b.h.seconds(0.2f);
  b.drag_to({0, 0}, 4);
  EXPECT_EQ(moves, 4);
  EXPECT_EQ(up, 2);
}

}  // namespace
}  // namespace game
