#pragma once
// A letter's picture board as the templates lay it out, built in code on a
// headless engine with the real game state, sound manager, scene controller,
// crabs and drag handlers:
//
//   Main Camera (tag MainCamera: camera + scene controller)
//   Canvas
//     NextStage, NextLetter, second_bg, particle_1, Particle2  (hidden)
//     Board (the picture board)
//       Puzzle3
//         Places/Place<i>, Places/Dark<i>     place images off, dark pieces on
//         CrabHold (hidden, off screen left)/Crab<i>/Picture<i>, .../Circle<i>
//         DragLayer                           where pictures are carried
//       Puzzle4 (hidden)
//         WaterLayer (authored tween) / Cover, Pieces (hidden) / Water<j>
//         WaterBottom (authored tween) / Weeds (hidden)
//         PlaceGroup<j> (hidden) / Base<j>, Place<j>, Dark<j>
//         DragLayer4
//
// A recorder notes every clip started on the sound manager's channels and
// every trigger raised on a crab's machine, with the game time it was seen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_channel.h"
#include "engine/media/headless_audio.h"
#include "engine/scene/scene_list.h"
#include "engine/sequence/authored_tween.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/characters/crab_expressions.h"
#include "game/components.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/picture_puzzles/picture_drag.h"
#include "game/picture_puzzles/picture_puzzle_scene.h"
#include "game/state/game_state.h"
#include "tests/game/audio/sound_fixture.h"
#include "tests/support/headless_audio.h"

namespace game::picture_testing {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

inline constexpr float kFrame = 1.0f / 60;
// Timelines are checked to the frame a step can fall on either side of.
inline constexpr double kFrameSlack = 1.5 * kFrame;

struct BoardLayout {
  int crabs = 3;    // puzzle 3: crab i carries picture i onto place i
  int places4 = 3;  // puzzle 4
  // The last place of puzzle 4 leads its group, so it is the object that dips.
  bool last_place4_leads_group = true;
  std::vector<double> celebrations = {0.5};
  double intro3 = 1.5;
  double intro4 = 1.25;
  double great = 1.6;
  int ordinal = 7;
  bool third_crossed = false;
  bool fourth_crossed = false;
  bool with_controller = true;  // false: no object carries the tag
  float reach = 120;            // piece_distance
};

// Name clip lengths: puzzle 3's place i, puzzle 4's place j.
inline double name3_length(int i) { return 0.6 + 0.1 * i; }
inline double name4_length(int j) { return 0.7 + 0.1 * j; }
inline std::string name3_id(int i) { return "p34/name3_" + std::to_string(i); }
inline std::string name4_id(int j) { return "p34/name4_" + std::to_string(j); }
inline std::string celebration_id(int k) { return "p34/yay" + std::to_string(k); }

// Layout of the places and pictures, in canvas units.
inline Vec2 place3_at(int i) { return {-600.0f + 300.0f * static_cast<float>(i), 250}; }
inline Vec2 crab_at(int i) { return {-600.0f + 300.0f * static_cast<float>(i), 0}; }
inline constexpr Vec2 kCrabHoldStart{-2400, -300};
inline constexpr Vec2 kPictureOnCrab{0, 80};
inline Vec2 place4_at(int j) { return {-600.0f + 300.0f * static_cast<float>(j), 200}; }
inline Vec2 base4_at(int j) { return {-600.0f + 300.0f * static_cast<float>(j), 140}; }
inline Vec2 water_picture_at(int j) { return {-600.0f + 300.0f * static_cast<float>(j), 0}; }
inline constexpr float kWaterStartY = -30;
inline constexpr float kBottomStartY = -200;
inline constexpr Vec2 kPictureSize{120, 120};
inline constexpr Vec2 kPlaceSize{200, 200};

struct SoundStart {
  double time;
  std::string channel;  // "own", "voice", "celebration", "name"
  std::string clip;
};

struct Reaction {
  double time;
  int crab;
  std::string state;  // the trigger raised on the crab's machine
};

// One state per reaction; any reaction can follow any other.
inline engine::StateMachineDesc crab_graph() {
  engine::StateMachineDesc g;
  const char* names[] = {"idle",     "walkIn", "walkOut",      "LatterGiven",
                         "Incircle", "updown", "upExpression", "downExpression"};
  for (const char* name : names) {
    engine::AnimState s;
    s.name = name;
    g.states.push_back(s);
  }
  for (int to = 1; to < static_cast<int>(g.states.size()); ++to) {
    engine::AnimTransition t;
    t.to = to;
    t.trigger = g.states[static_cast<std::size_t>(to)].name;
    g.transitions.push_back(t);
  }
  return g;
}

// One board on its own engine; a table of cases makes one per case.
class PictureBoardRig {
 public:
  explicit PictureBoardRig(BoardLayout l = {}) : layout(std::move(l)) {}
  PictureBoardRig(const PictureBoardRig&) = delete;
  PictureBoardRig& operator=(const PictureBoardRig&) = delete;

  BoardLayout layout;

  // The board's objects, by role.
  Object* canvas = nullptr;
  Object* board_object = nullptr;
  Object* group3 = nullptr;
  Object* group4 = nullptr;
  Object* holder = nullptr;
  Object* drag_layer = nullptr;
  Object* drag_layer4 = nullptr;
  Object* water = nullptr;
  Object* bottom = nullptr;
  Object* next_stage = nullptr;
  Object* next_letter = nullptr;
  Object* second_bg = nullptr;
  Object* particle_1 = nullptr;
  Object* particle_2 = nullptr;
  std::vector<Object*> crabs, pictures3, places3, darks3;
  std::vector<Object*> groups4, bases4, places4, darks4, pictures4;

  GameState* gm = nullptr;
  SoundManager* sound = nullptr;
  PicturePuzzleScene* controller = nullptr;
  PictureBoard* board = nullptr;

  std::vector<SoundStart> sounds;
  std::vector<Reaction> reactions;

  engine::HeadlessAudio* backend = nullptr;
  engine::Engine engine{test_support::headless_audio_options(&backend)};
  engine::Harness h{engine};

  // Builds the scene and runs its first frame: the board starts.
  void start() {
    build_scene();
    engine.step();
  }

  // Builds the scene without running a frame (the board has not started yet).
  void build_scene() {
    register_game_types();
    engine::random().seed(20240607);
    add_clips();
    engine.scenes().add_code_scene("Puzzles34", [this](engine::World& w) { build(w); });
    engine.scenes().load(0);
    for (engine::FramePhase p : {engine::FramePhase::Pointer, engine::FramePhase::Update, engine::FramePhase::Timers,
                                 engine::FramePhase::Tweens, engine::FramePhase::EndOfFrame})
      engine.world().add_hook(p, [this] { record(); });
  }

  double now() { return engine.world().time().time; }
  void frames(int n) { h.frames(n); }
  // Whole frames covering `s` seconds.
  void seconds(double s) { h.frames(static_cast<int>(s / kFrame + 0.999)); }

  // Steps frames until `done` holds; the game time then, or -1 after `limit` seconds.
  double step_until(const std::function<bool()>& done, double limit = 30) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      if (done()) return now();
      engine.step();
    }
    return done() ? now() : -1;
  }

  // Steps to the moment the crabs stand in place and their pictures can be pressed.
  void play_opening3() {
    const double t = step_until([this] { return collider_on(pictures3.back()); });
    ASSERT_GE(t, 0) << "puzzle 3's pictures never became pressable";
  }
  // Begins puzzle 4 the way the stage button does and steps to the end of its opening.
  void play_opening4() {
    if (!group4->active_self()) board->next_stage_click_function();
    const double t = step_until([this] { return pictures4.front()->active_in_hierarchy(); });
    ASSERT_GE(t, 0) << "puzzle 4's pictures were never shown";
  }

  // Puts a picture `offset` away from its place in the place's frame and hands it
  // to the board as accepted, as the drag handler does on release.
  void accept3(int i, Vec2 offset = {}) {
    Object* p = pictures3[static_cast<std::size_t>(i)];
    p->set_parent(drag_layer, true);
    p->set_anchored_position(place3_at(i) + offset);
    board->drag_caller_piece(p, places3[static_cast<std::size_t>(i)], PictureBoard::kPuzzle3Stage, crab(i),
                             darks3[static_cast<std::size_t>(i)]);
  }
  void accept4(int j, Vec2 offset = {}) {
    Object* p = pictures4[static_cast<std::size_t>(j)];
    p->set_parent(drag_layer4, true);
    p->set_anchored_position(place4_at(j) + offset);
    board->drag_caller_piece(p, places4[static_cast<std::size_t>(j)], PictureBoard::kPuzzle4Stage, {},
                             darks4[static_cast<std::size_t>(j)]);
  }

  CrabExpressions* crab(int i) const { return crabs[static_cast<std::size_t>(i)]->get_component<CrabExpressions>(); }
  static bool collider_on(const Object* o) {
    auto* c = o->get_component<engine::BoxCollider>();
    return c && c->enabled();
  }
  static bool image_on(const Object* o) {
    auto* i = o->get_component<engine::Image>();
    return i && i->enabled();
  }
  // A picture has landed: it and its dark piece are hidden and its place's image is on.
  bool landed3(int i) const {
    const auto k = static_cast<std::size_t>(i);
    return !pictures3[k]->active_self() && !darks3[k]->active_self() && image_on(places3[k]);
  }
  bool landed4(int j) const {
    const auto k = static_cast<std::size_t>(j);
    return !pictures4[k]->active_self() && !darks4[k]->active_self() && image_on(places4[k]);
  }

  std::vector<SoundStart> sounds_on(const std::string& channel) const {
    std::vector<SoundStart> out;
    for (const SoundStart& s : sounds)
      if (s.channel == channel) out.push_back(s);
    return out;
  }
  std::vector<SoundStart> starts_of(const std::string& clip) const {
    std::vector<SoundStart> out;
    for (const SoundStart& s : sounds)
      if (s.clip == clip) out.push_back(s);
    return out;
  }
  std::vector<Reaction> reactions_named(const std::string& state) const {
    std::vector<Reaction> out;
    for (const Reaction& r : reactions)
      if (r.state == state) out.push_back(r);
    return out;
  }
  int pref(const std::string& key) const { return h.pref(key); }

 private:
  void add_clips() {
    using game::testing::add_clip;
    for (const char* id : {"sfx/own_start", "sfx/click", "sfx/pick", "sfx/wrong", "voice/match", "voice/build",
                           "sfx/select", "sfx/swipe"})
      add_clip(id, 0.2);
    add_clip("sfx/crab_in", 0.8);  // shorter than the walk: the loop shows
    add_clip("sfx/crab_out", 0.8);
    add_clip("voice/great", layout.great);
    for (const char* id : {"loop/bubble", "loop/sea", "loop/ingame"}) add_clip(id, 30);
    add_clip("p34/intro3", layout.intro3);
    add_clip("p34/intro4", layout.intro4);
    for (int k = 0; k < static_cast<int>(layout.celebrations.size()); ++k)
      add_clip(celebration_id(k), layout.celebrations[static_cast<std::size_t>(k)]);
    for (int i = 0; i < layout.crabs; ++i) add_clip(name3_id(i), name3_length(i));
    for (int j = 0; j < layout.places4; ++j) add_clip(name4_id(j), name4_length(j));
  }

  static Object* rect(engine::World& w, const std::string& name, Object* parent, Vec2 at, Vec2 size) {
    Object* o = w.create_object(name, parent);
    o->add_rect();
    o->set_anchored_position(at);
    o->set_size_delta(size);
    return o;
  }
  static Object* hidden(Object* o) {
    o->set_active(false);
    return o;
  }
  // Decorations let presses through to the pictures under them.
  static engine::Image* add_image(Object* o, bool on, bool takes_presses = true) {
    auto* image = o->add_component<engine::Image>();
    image->set_enabled(on);
    image->raycast_target = takes_presses;
    return image;
  }

  void build(engine::World& w) {
    gm = game::testing::build_game_state(w);
    gm->selected_letter = layout.ordinal;
    gm->is_third_puzzle_cross = layout.third_crossed;
    gm->is_fourth_puzzle_cross = layout.fourth_crossed;
    sound = game::testing::build_sound_manager(w);
    sound->great_you_did_it_sound = game::testing::clip("voice/great");

    Object* camera = w.create_object("Main Camera");
    if (layout.with_controller) camera->set_tag(engine::kMainCameraTag);
    camera->add_component<engine::Camera>();
    controller = camera->add_component<PicturePuzzleScene>();

    canvas = rect(w, "Canvas", nullptr, {0, 0}, {1920, 1080});
    canvas->add_component<engine::Canvas>();
    next_stage = hidden(rect(w, "NextStage", canvas, {700, -400}, {200, 100}));
    next_letter = hidden(rect(w, "NextLetter", canvas, {700, -400}, {200, 100}));
    second_bg = hidden(rect(w, "SecondBg", canvas, {0, 0}, {1920, 1080}));
    particle_1 = hidden(rect(w, "Particle1", canvas, {0, 0}, {10, 10}));
    particle_2 = hidden(rect(w, "Particle2", canvas, {0, 0}, {10, 10}));
    controller->next_stage_button = next_stage;
    controller->next_stage_button_2 = next_letter;
    controller->parent_canvas = canvas;
    controller->second_bg = second_bg;
    controller->particle_1 = particle_1;
    controller->particle_2 = particle_2;
    controller->puzzle_3_introduction = game::testing::clip("p34/intro3");
    controller->puzzle_4_introduction = game::testing::clip("p34/intro4");
    for (int k = 0; k < static_cast<int>(layout.celebrations.size()); ++k)
      controller->letter_put_celebration_sound.push_back(game::testing::clip(celebration_id(k)));

    board_object = rect(w, "Board", canvas, {0, 0}, {1920, 1080});
    board = board_object->add_component<PictureBoard>();
    build_puzzle3(w);
    build_puzzle4(w);
  }

  void build_puzzle3(engine::World& w) {
    group3 = rect(w, "Puzzle3", board_object, {0, 0}, {1920, 1080});
    Object* places = rect(w, "Places", group3, {0, 0}, {1920, 1080});
    holder = hidden(rect(w, "CrabHold", group3, kCrabHoldStart, {1920, 300}));
    drag_layer = rect(w, "DragLayer", group3, {0, 0}, {1920, 1080});
    board->alphabet_piece = group3;
    board->crab_hold_rect = holder;
    for (int i = 0; i < layout.crabs; ++i) {
      const std::string n = std::to_string(i);
      Object* place = rect(w, "Place" + n, places, place3_at(i), kPlaceSize);
      add_image(place, false);
      Object* dark = rect(w, "Dark" + n, places, place3_at(i), kPlaceSize);
      add_image(dark, true, false);
      Object* crab = rect(w, "Crab" + n, holder, crab_at(i), {250, 200});
      crab->add_component<engine::AnimationStateMachine>()->set_graph(crab_graph());
      auto* anim = crab->add_component<CrabExpressions>();
      Object* picture = rect(w, "Picture" + n, crab, kPictureOnCrab, kPictureSize);
      add_image(picture, true);
      auto* collider = picture->add_component<engine::BoxCollider>();
      collider->set_enabled(false);
      Object* circle = rect(w, "Circle" + n, crab, kPictureOnCrab, kPictureSize);
      auto* drag = picture->add_component<PictureDrag>();
      drag->slot = place;
      drag->dark_pieces = dark;
      drag->stage = PictureBoard::kPuzzle3Stage;
      drag->piece_distance = layout.reach;
      drag->mouse_down_child = drag_layer;
      drag->transparent_circle_image = add_image(circle, true, false);
      drag->crab_expressions = anim;

      board->carrier_crabs.push_back(anim);
      board->first_letter_boxes_collider.push_back(collider);
      board->picture_place.push_back(place);
      board->picture_placed_name_audio.push_back(game::testing::clip(name3_id(i)));
      crabs.push_back(crab);
      pictures3.push_back(picture);
      places3.push_back(place);
      darks3.push_back(dark);
    }
  }

  void build_puzzle4(engine::World& w) {
    group4 = hidden(rect(w, "Puzzle4", board_object, {0, 0}, {1920, 1080}));
    water = rect(w, "WaterLayer", group4, {0, kWaterStartY}, {1920, 600});
    auto* swell = water->add_component<engine::AuthoredTween>();
    swell->property = "local_x";
    swell->to = {30, 0, 0};
    swell->relative = true;
    swell->loops = -1;
    swell->loop_type = "yoyo";
    swell->ease = "in_out_sine";
    rect(w, "Cover", water, {0, 0}, {1920, 600});
    Object* pieces = hidden(rect(w, "Pieces", water, {0, 0}, {1920, 600}));
    bottom = rect(w, "WaterBottom", group4, {0, kBottomStartY}, {1920, 300});
    auto* sway = bottom->add_component<engine::AuthoredTween>();
    sway->property = "rotation";
    sway->to = {0, 0, 4};
    sway->loops = -1;
    sway->loop_type = "yoyo";
    hidden(rect(w, "Weeds", bottom, {0, 0}, {1920, 300}));
    drag_layer4 = rect(w, "DragLayer4", group4, {0, 0}, {1920, 1080});
    board->alphabet_piece_1 = group4;
    board->drag_piece_hold_water_layer = water;
    board->water_anim_bottom = bottom;

    for (int j = 0; j < layout.places4; ++j) {
      const std::string n = std::to_string(j);
      Object* group = hidden(rect(w, "PlaceGroup" + n, group4, {0, 0}, {1920, 1080}));
      const bool leads = layout.last_place4_leads_group && j == layout.places4 - 1;
      Object* base = leads ? nullptr : rect(w, "Base" + n, group, base4_at(j), {260, 60});
      Object* place = rect(w, "Place" + n, group, place4_at(j), kPlaceSize);
      add_image(place, false);
      Object* dark = rect(w, "Dark" + n, group, place4_at(j), kPlaceSize);
      add_image(dark, true, false);
      Object* picture = rect(w, "Water" + n, pieces, water_picture_at(j), kPictureSize);
      add_image(picture, true);
      picture->add_component<engine::BoxCollider>();
      auto* drag = picture->add_component<PictureDrag>();
      drag->slot = place;
      drag->dark_pieces = dark;
      drag->stage = PictureBoard::kPuzzle4Stage;
      drag->piece_distance = layout.reach;
      drag->mouse_down_child = drag_layer4;
      drag->transparent_circle_image =
          add_image(rect(w, "Circle" + n, pieces, water_picture_at(j), kPictureSize), true, false);

      board->piece_place_transform.push_back(place);
      board->piece_place_audio.push_back(game::testing::clip(name4_id(j)));
      groups4.push_back(group);
      bases4.push_back(leads ? place : base);
      places4.push_back(place);
      darks4.push_back(dark);
      pictures4.push_back(picture);
    }
  }

  // Notes the clips that started since the last look, and the crabs' new states.
  void record() {
    if (!sound || !SoundManager::instance.get()) return;
    const std::pair<const char*, engine::AudioChannel*> channels[] = {
        {"own", sound->own_channel()},
        {"voice", sound->letter_name_source.get()},
        {"celebration", sound->celebration_audio_source.get()},
        {"name", sound->object_name.get()}};
    for (const auto& [name, channel] : channels) {
      if (!channel) continue;
      const engine::HeadlessAudio::Channel* b = backend->channel(channel->backend_channel());
      const int starts_now = b ? b->starts : 0;
      int& seen = starts_seen_[name];
      for (; seen < starts_now; ++seen) sounds.push_back({now(), name, channel->clip_ref().id()});
    }
    // A trigger stays raised until the machine's next update takes it, so
    // each raise is seen at one of these looks; several hops in one update
    // would hide a state, a raised trigger cannot hide.
    if (crab_refs_.size() != crabs.size()) {
      crab_refs_.assign(crabs.begin(), crabs.end());
      raised_.assign(crabs.size(), {});
    }
    for (std::size_t i = 0; i < crab_refs_.size(); ++i) {
      Object* crab = crab_refs_[i].get();
      auto* machine = crab ? crab->get_component<engine::AnimationStateMachine>() : nullptr;
      if (!machine) continue;
      for (const char* trigger : kCrabTriggers) {
        const bool up = machine->is_trigger_set(trigger);
        bool& seen = raised_[i][trigger];
        if (up && !seen) reactions.push_back({now(), static_cast<int>(i), trigger});
        seen = up;
      }
    }
  }

  static constexpr const char* kCrabTriggers[] = {"walkIn", "walkOut",      "LatterGiven",   "Incircle",
                                                  "updown", "upExpression", "downExpression"};
  std::map<std::string, int> starts_seen_;
  std::vector<engine::ObjectRef> crab_refs_;
  std::vector<std::map<std::string, bool>> raised_;
};

class PictureBoardTest : public ::testing::Test, public PictureBoardRig {};

}  // namespace game::picture_testing
