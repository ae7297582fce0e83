#pragma once
// A headless scene of puzzles 1 and 2 built in code, laid out as a board
// template is: the controller on the camera tagged "MainCamera" with its
// per-letter tables, buttons and effects; the game state and the sound
// manager; and one letter board with its outlines, slots, crab holders,
// crabs (a state machine and an expression controller each) and draggable
// pieces. Every crab's triggers and every clip started on a channel are
// recorded with the game time of the frame they happened in.
//
// Canvas layout: the board, the outlines that hold the slots and the drag
// layer are full-canvas rectangles at the origin, so an anchored position
// inside any of them is a canvas point. The crab holders start off-screen to
// the left and walk in to (0, -245). Clip lengths are whole numbers of frames
// (and their halves too), so waits land on exact frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/animation_clip.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_channel.h"
#include "engine/media/headless_audio.h"
#include "engine/media/state_machine_desc.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/characters/crab_expressions.h"
#include "game/components.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/state/game_state.h"
#include "tests/game/audio/sound_fixture.h"

namespace game::letter_board_testing {

inline constexpr float kFrame = 1.0f / 60;
inline constexpr int kLetters = 28;

// Channels of the sound manager, by object path.
inline constexpr const char* kEffects = "SoundManager";
inline constexpr const char* kVoice = "SoundManager/LatterName";
inline constexpr const char* kCelebration = "SoundManager/Celebration";
inline constexpr const char* kObjectName = "SoundManager/ObjectName";

// Where the board panel sits.
inline const std::string kBoardPath = "Canvas/Board";

struct BoardOptions {
  int ordinal = 5;
  std::uint64_t seed = 7;
  bool puzzle1_crossed = false;
  bool puzzle2_crossed = false;
  int animal_pieces = 3;
  // The animal slots shown from the start (the rest wait for a next_piece).
  int animal_slots_shown = 1;
  // Animal pieces whose next_piece is left empty (indices).
  std::vector<int> animal_without_next;
  bool animated_animal = true;
  bool animal_sound = true;
  // How far from its slot a release still counts as placed.
  float piece_distance = 80;

  // Clip lengths in seconds (whole frames, even frame counts for halved ones).
  double instructions = 1.0;         // instructions_clip
  double instructions2 = 1.2;        // instructions_clip_2
  double landing = 0.8;              // every clip of letter_put_celebration_sound (P)
  double letter_complete = 1.0;      // every clip of complete_puzzle_letter_sound
  double first_complete = 1.4;       // first_puzzle_complete entries (F)
  double letter_name = 0.6;          // letter_names entries (N)
  double animal_complete = 0.9;      // complete_puzzle_animal_sound
  double animal_name = 1.1;          // animal_name_sound entries (A)
  double animal_sound_length = 0.5;  // animal_anim_sound entries
  double animal_state = 1.5;         // the animated animal's state (S)
};

// Clip and sprite ids of the tables.
inline std::string letter_name_id(int index) { return "voice/letter/" + std::to_string(index); }
inline std::string first_complete_id(int index) { return "voice/first_done/" + std::to_string(index); }
inline std::string animal_name_id(int index) { return "voice/animal/" + std::to_string(index); }
inline std::string animal_sound_id(int index) { return "sfx/animal/" + std::to_string(index); }
inline std::string coloured_letter_id(int index) { return "letters/" + std::to_string(index) + "/colour"; }
inline const std::vector<std::string> kLandingIds = {"voice/yay_a", "voice/yay_b"};
inline const std::vector<std::string> kLetterCompleteIds = {"voice/bravo_a", "voice/bravo_b"};
inline constexpr const char* kInstructionsId = "voice/instructions";
inline constexpr const char* kInstructions2Id = "voice/instructions_animal";
inline constexpr const char* kAnimalCompleteId = "voice/animal_done";

// Every trigger of the crab, so a disabled machine latches each one for the recorder.
inline engine::StateMachineDesc crab_graph() {
  engine::StateMachineDesc d;
  d.states.push_back({"idle", {}, 1});
  for (const char* t : {"walkIn", "walkOut", "LatterGiven", "Incircle", "updown", "upExpression", "downExpression"}) {
    d.states.push_back({t, {}, 1});
    d.transitions.push_back({engine::AnimTransition::kAnyState, static_cast<int>(d.states.size()) - 1, t});
  }
  return d;
}

struct Fired {
  double time;
  std::string crab;  // object path
  std::string trigger;
};

struct Played {
  double time;
  int backend_channel;
  std::string clip;
};

// The silent backend, noting every clip started with the game time.
class RecordingAudio : public engine::HeadlessAudio {
 public:
  void play(int channel, const engine::AudioClip& clip, bool loop) override {
    plays.push_back({world ? world->time().time : 0, channel, clip.id()});
    engine::HeadlessAudio::play(channel, clip, loop);
  }
  engine::World* world = nullptr;
  std::vector<Played> plays;
};

class LetterBoardRig {
 public:
  explicit LetterBoardRig(BoardOptions options = {})
      : o_(std::move(options)), engine_(engine_options(audio_)), h_(engine_) {
    register_game_types();
    engine_.log().take_lines();  // lines of earlier rigs are not this board's
    audio_->world = &engine_.world();
    add_clips();
    engine_.scenes().add_code_scene("Puzzles12", [this](engine::World& w) { build(w); });
    // After the pointer system's delivery: what a release did inside its report.
    engine_.world().add_hook(engine::FramePhase::Pointer, [this] {
      if (after_pointer) after_pointer();
    });
    engine_.world().add_hook(engine::FramePhase::EndOfFrame, [this] { drain(); });
  }
  LetterBoardRig(const LetterBoardRig&) = delete;
  LetterBoardRig& operator=(const LetterBoardRig&) = delete;

  // Loads the scene and runs its first frame: the board starts its first stage.
  void boot() {
    engine::random().seed(o_.seed);
    engine_.scenes().load(0);
    engine_.step();
  }

  const BoardOptions& options() const { return o_; }
  engine::Engine& engine() { return engine_; }
  engine::Harness& h() { return h_; }
  engine::World& world() { return engine_.world(); }
  double now() { return world().time().time; }
  int selected() const { return o_.ordinal - 1; }

  LetterBoard* board() { return LetterBoard::instance.get(); }
  LetterPuzzleScene* controller() { return controller_.get(); }
  GameState* state() { return GameState::instance.get(); }

  // ---- objects ----
  engine::Object* find(const std::string& path) { return h_.find(path); }
  engine::Object* at(const std::string& relative) { return find(kBoardPath + "/" + relative); }
  engine::Object* letter_slot(int i) { return at("FullPiece/Slot" + std::to_string(i)); }
  engine::Object* letter_crab(int i) { return at("CrabHold/Crab" + std::to_string(i)); }
  engine::Object* letter_piece(int i) { return at("CrabHold/Crab" + std::to_string(i) + "/Piece"); }
  engine::Object* choice_slot() { return at("SmallLatter/ChoiceSlot"); }
  engine::Object* choice_crab(int i) { return at("CrabHoldFull/Crab" + std::to_string(i)); }
  engine::Object* candidate(int i) { return at("CrabHoldFull/Crab" + std::to_string(i) + "/Letter"); }
  engine::Object* animal_slot(int i) { return at("AnimalPiece/" + std::to_string(i + 1)); }
  engine::Object* animal_crab(int i) { return at("CrabAnimalHold/Crab" + std::to_string(i)); }
  engine::Object* animal_piece(int i) { return at("CrabAnimalHold/Crab" + std::to_string(i) + "/Piece"); }
  engine::Object* drag_layer() { return at("DragLayer"); }
  // A piece once it is on the drag layer (held or flying).
  engine::Object* on_drag_layer(const std::string& name) { return at("DragLayer/" + name); }

  // The pieces as authored, found before any drag moves them; stable while they fly.
  std::vector<engine::ObjectRef> letter_pieces, candidates, animal_pieces;
  std::vector<engine::ObjectRef> letter_crabs, choice_crabs, animal_crabs;
  std::vector<engine::ObjectRef> choice_bodies;
  engine::ObjectRef colored_piece, full_piece, small_letter, alphabet_with_colour, animal_outline, animal_anim,
      name_label, crab_hold, crab_hold_full, crab_animal_hold;
  // Controller objects.
  engine::ObjectRef next_stage_button, letter_button, next_button2, anim_play_button, particle_1, particle_2,
      particle_3;

  static bool active(const engine::ObjectRef& r) {
    engine::Object* o = r.get();
    return o && o->active_self();
  }
  static bool collider_on(const engine::ObjectRef& r) {
    engine::Object* o = r.get();
    auto* c = o ? o->get_component<engine::BoxCollider>() : nullptr;
    return c && c->enabled();
  }
  static bool image_on(engine::Object* o) {
    auto* i = o ? o->get_component<engine::Image>() : nullptr;
    return i && i->enabled();
  }

  // ---- time ----
  void frames(int n) { h_.frames(n); }
  void run(double seconds) {
    const double until = now() + seconds;
    while (now() + 1e-9 < until) engine_.step();
  }
  // Steps until `done` holds (checked before each frame); false after `limit` seconds.
  bool run_until(const std::function<bool()>& done, double limit = 30) {
    const double until = now() + limit;
    while (!done()) {
      if (now() > until) return false;
      engine_.step();
    }
    return true;
  }
  // The crab group of a stage has arrived: its pieces take presses.
  bool wait_until_draggable(int stage) {
    return run_until([this, stage] {
      const auto& list = stage == 1 ? letter_pieces : stage == 2 ? candidates : animal_pieces;
      return std::all_of(list.begin(), list.end(), collider_on);
    });
  }

  // ---- pointer ----
  // Drags the piece by its centre onto `to` (a canvas point) and releases.
  void drag_to(const engine::ObjectRef& piece, engine::Vec2 to, int steps = 4) {
    engine::Object* p = piece.get();
    ASSERT_NE(p, nullptr);
    h_.drag_between(engine::Harness::centre_of(*p), to, steps);
  }
  // Drags the piece exactly onto the anchored position of its slot.
  void drop_on(const engine::ObjectRef& piece, engine::Object* slot, int steps = 4) {
    ASSERT_NE(slot, nullptr);
    drag_to(piece, slot->anchored_position(), steps);
  }
  // Runs stage 1 from the board's start to the end of its close.
  void play_letter_stage() {
    ASSERT_TRUE(wait_until_draggable(1));
    for (int i = 0; i < 3; ++i) {
      drop_on(letter_pieces[static_cast<std::size_t>(i)], letter_slot(i));
      frames(2);
    }
    ASSERT_TRUE(run_until([this] { return active(next_stage_button); }));
  }
  // Clicks the next-stage button and drops the right letter; runs to the end of the close.
  void play_choice_stage() {
    engine::Button* next = next_stage_button.get()->get_component<engine::Button>();
    ASSERT_NE(next, nullptr);
    next->click();
    ASSERT_TRUE(wait_until_draggable(2));
    drop_on(candidates[2], choice_slot());
    // Over when the animal stage is set up, or the final controls are shown.
    ASSERT_TRUE(
        run_until([this] { return !active(particle_2) && (active(crab_animal_hold) || active(next_button2)); }));
  }
  void play_animal_stage() {
    ASSERT_TRUE(wait_until_draggable(3));
    for (int i = 0; i < o_.animal_pieces; ++i) {
      drop_on(animal_pieces[static_cast<std::size_t>(i)], animal_slot(i));
      frames(2);
    }
    ASSERT_TRUE(run_until([this] { return active(next_button2); }));
  }

  // ---- what the crabs and the channels did ----
  std::vector<Fired> fired;
  std::vector<Fired> fired_of(const std::string& trigger, const std::string& crab_path = "") const {
    std::vector<Fired> out;
    for (const auto& f : fired)
      if (f.trigger == trigger && (crab_path.empty() || f.crab == crab_path)) out.push_back(f);
    return out;
  }
  int count(const std::string& trigger, const std::string& crab_path = "") const {
    return static_cast<int>(fired_of(trigger, crab_path).size());
  }
  static std::string path_of(const engine::ObjectRef& r) {
    engine::Object* o = r.get();
    return o ? o->path() : "<gone>";
  }
  // Reads the latched triggers off every crab now (the rig also does it at every frame's end).
  void drain() {
    for (engine::AnimationStateMachine* m : machines_()) {
      for (const auto& t : m->description().transitions) {
        if (!m->is_trigger_set(t.trigger)) continue;
        fired.push_back({now(), m->object().path(), t.trigger});
        m->reset_trigger(t.trigger);
      }
    }
  }

  // Clips started on a channel, in order.
  std::vector<Played> plays_on(const std::string& channel_path) {
    std::vector<Played> out;
    engine::Object* o = find(channel_path);
    auto* ch = o ? o->get_component<engine::AudioChannel>() : nullptr;
    if (!ch) return out;
    for (const auto& p : audio_->plays)
      if (p.backend_channel == ch->backend_channel()) out.push_back(p);
    return out;
  }
  int plays_of(const std::string& channel_path, const std::string& clip) {
    auto list = plays_on(channel_path);
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const Played& p) { return p.clip == clip; }));
  }
  // The first time a clip started on a channel; -1 when it never did.
  double first_play(const std::string& channel_path, const std::string& clip) {
    for (const auto& p : plays_on(channel_path))
      if (p.clip == clip) return p.time;
    return -1;
  }
  std::string clip_on(const std::string& channel_path) {
    engine::Object* o = find(channel_path);
    auto* ch = o ? o->get_component<engine::AudioChannel>() : nullptr;
    return ch ? ch->clip_ref().id() : "<no channel>";
  }
  bool playing(const std::string& channel_path) {
    engine::Object* o = find(channel_path);
    auto* ch = o ? o->get_component<engine::AudioChannel>() : nullptr;
    return ch && ch->is_playing();
  }

  // Runs after the pointer phase of each frame, while set.
  std::function<void()> after_pointer;

 private:
  static engine::EngineOptions engine_options(RecordingAudio*& out) {
    engine::EngineOptions e;
    auto audio = std::make_unique<RecordingAudio>();
    out = audio.get();
    e.audio = std::move(audio);
    return e;
  }

  std::vector<engine::AnimationStateMachine*> machines_() {
    std::vector<engine::AnimationStateMachine*> out;
    for (const auto* list : {&letter_crabs, &choice_crabs, &animal_crabs})
      for (const auto& c : *list)
        if (engine::Object* o = c.get())
          if (auto* m = o->get_component<engine::AnimationStateMachine>()) out.push_back(m);
    return out;
  }

  void add_clips() {
    using game::testing::add_clip;
    for (const char* id : {"sfx/own_start", "sfx/click", "sfx/crab_in", "sfx/crab_out", "sfx/pick", "sfx/wrong",
                           "voice/great", "voice/match", "voice/build", "sfx/select", "sfx/swipe"})
      add_clip(id, 0.2);
    for (const char* id : {"loop/bubble", "loop/sea", "loop/ingame"}) add_clip(id, 30.0);
    add_clip(kInstructionsId, o_.instructions);
    add_clip(kInstructions2Id, o_.instructions2);
    add_clip(kAnimalCompleteId, o_.animal_complete);
    for (const auto& id : kLandingIds) add_clip(id, o_.landing);
    for (const auto& id : kLetterCompleteIds) add_clip(id, o_.letter_complete);
    for (int i = 0; i < kLetters; ++i) {
      add_clip(letter_name_id(i), o_.letter_name);
      add_clip(first_complete_id(i), o_.first_complete);
      add_clip(animal_name_id(i), o_.animal_name);
      add_clip(animal_sound_id(i), o_.animal_sound_length);
    }
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->length = static_cast<float>(o_.animal_state);
    clip->set_id("anim/animal_play");
    engine::AssetStore::instance().add(std::move(clip));
  }

  static engine::Object* rect(engine::World& w, const std::string& name, engine::Object* parent, engine::Vec2 pos,
                              engine::Vec2 size, bool shown = true) {
    engine::Object* o = w.create_object(name, parent);
    o->add_rect();
    o->set_anchored_position(pos);
    o->set_size_delta(size);
    o->set_active(shown);
    return o;
  }
  // A picture that lets presses through, so only colliders decide what is picked.
  static engine::Image* picture(engine::Object* o, bool enabled = true, const std::string& sprite = "") {
    auto* i = o->add_component<engine::Image>();
    i->raycast_target = false;
    if (!sprite.empty()) i->sprite = engine::AssetRef<engine::Sprite>(sprite);
    i->set_enabled(enabled);
    return i;
  }
  static engine::Object* button(engine::World& w, const std::string& name, engine::Object* parent, engine::Vec2 pos) {
    engine::Object* o = rect(w, name, parent, pos, {160, 90}, false);
    o->add_component<engine::Image>();
    o->add_component<engine::Button>();
    return o;
  }
  static CrabExpressions* crab(engine::World& w, const std::string& name, engine::Object* holder, engine::Vec2 pos) {
    engine::Object* o = rect(w, name, holder, pos, {220, 160});
    auto* machine = o->add_component<engine::AnimationStateMachine>();
    machine->set_graph(crab_graph());
    machine->set_enabled(false);  // triggers latch until the rig reads them
    return o->add_component<CrabExpressions>();
  }
  // A carried piece: child 1 of its crab, after the crab's resting-place marker.
  LetterPieceDrag* carried(engine::World& w, const std::string& name, CrabExpressions* carrier, engine::Vec2 size,
                           int stage, engine::Object* slot, const std::string& sprite = "") {
    engine::Object* crab_obj = &carrier->object();
    auto* marker = picture(rect(w, "Circle", crab_obj, {0, 110}, size + engine::Vec2{20, 20}));
    engine::Object* p = rect(w, name, crab_obj, {0, 110}, size);
    picture(p, true, sprite);
    p->add_component<engine::BoxCollider>()->set_enabled(false);
    auto* d = p->add_component<LetterPieceDrag>();
    d->stage = stage;
    d->slot = slot;
    d->crab_expressions = carrier;
    d->mouse_down_child = drag_layer_;
    d->piece_distance = o_.piece_distance;
    d->transparent_circle_image = marker;
    d->letter_sound_index = selected();
    return d;
  }

  void build(engine::World& w) {
    using game::testing::clip;
    GameState* gm = game::testing::build_game_state(w);
    gm->selected_letter = o_.ordinal;
    gm->is_first_puzzle_cross = o_.puzzle1_crossed;
    gm->is_second_puzzle_cross = o_.puzzle2_crossed;
    gm->cross_count = (o_.puzzle1_crossed ? 1 : 0) + (o_.puzzle2_crossed ? 1 : 0);
    game::testing::build_sound_manager(w);

    engine::Object* canvas = rect(w, "Canvas", nullptr, {0, 0}, {1920, 1080});
    canvas->add_component<engine::Canvas>();

    // The controller's camera, tables, buttons and effects.
    engine::Object* camera = w.create_object("Main Camera");
    camera->set_tag("MainCamera");
    camera->add_component<engine::Camera>();
    auto* c = camera->add_component<LetterPuzzleScene>();
    controller_ = c;
    for (int i = 0; i < kLetters; ++i) {
      c->letter_names.push_back(clip(letter_name_id(i)));
      c->first_puzzle_complete.push_back(clip(first_complete_id(i)));
      c->animal_name_sound.push_back(clip(animal_name_id(i)));
      c->animal_anim_sound.push_back(o_.animal_sound ? clip(animal_sound_id(i)) : LetterPuzzleScene::Clip{});
      c->colored_letter.push_back(engine::AssetRef<engine::Sprite>(coloured_letter_id(i)));
    }
    for (const auto& id : kLandingIds) c->letter_put_celebration_sound.push_back(clip(id));
    for (const auto& id : kLetterCompleteIds) c->complete_puzzle_letter_sound.push_back(clip(id));
    c->instructions_clip = clip(kInstructionsId);
    c->instructions_clip_2 = clip(kInstructions2Id);
    c->complete_puzzle_animal_sound = clip(kAnimalCompleteId);
    c->parent_canvas = canvas;
    engine::Object* controls = rect(w, "Controls", canvas, {0, 0}, {1920, 1080});
    c->next_stage_button = button(w, "NextStage", controls, {800, -450});
    engine::Object* letter_btn = button(w, "LetterName", controls, {-800, -450});
    c->letter_sound_play_button = letter_btn->get_component<engine::Button>();
    c->next_button_2 = button(w, "Next2", controls, {800, -300});
    c->animal_anim_play_button = button(w, "AnimalPlay", controls, {-800, -300});
    c->particle_1 = rect(w, "Particle1", controls, {0, 0}, {10, 10}, false);
    c->particle_2 = rect(w, "Particle2", controls, {0, 0}, {10, 10}, false);
    c->particle_3 = rect(w, "Particle3", controls, {0, 0}, {10, 10}, false);
    engine::Ref<LetterPuzzleScene> ctl = c;
    auto bind = [&](engine::ObjectRef b, void (LetterPuzzleScene::*op)()) {
      b.get()->get_component<engine::Button>()->add_click_handler([ctl, op] {
        if (LetterPuzzleScene* g = ctl.get()) (g->*op)();
      });
    };
    bind(c->next_stage_button, &LetterPuzzleScene::next_stage_caller);
    bind(letter_btn, &LetterPuzzleScene::letter_puzzle_sound_play_at_end);
    bind(c->animal_anim_play_button, &LetterPuzzleScene::anim_play_again_fun);
    next_stage_button = c->next_stage_button;
    letter_button = letter_btn;
    next_button2 = c->next_button_2;
    anim_play_button = c->animal_anim_play_button;
    particle_1 = c->particle_1;
    particle_2 = c->particle_2;
    particle_3 = c->particle_3;

    build_board(w, canvas);
  }

  void build_board(engine::World& w, engine::Object* canvas) {
    const engine::Vec2 full{1920, 1080};
    const engine::Vec2 offstage{-2470, -245};
    engine::Object* panel = rect(w, "Board", canvas, {0, 0}, full);
    auto* b = panel->add_component<LetterBoard>();

    // Stage 1: the outline with three slots, the coloured letter, the crabs.
    engine::Object* outline = rect(w, "FullPiece", panel, {0, 0}, full);
    std::vector<engine::Object*> slots;
    for (int i = 0; i < 3; ++i) {
      engine::Object* s =
          rect(w, "Slot" + std::to_string(i), outline, {-200.0f + 200.0f * static_cast<float>(i), 250}, {150, 150});
      picture(s, false);
      slots.push_back(s);
    }
    b->full_piece = outline;
    engine::Object* coloured = rect(w, "ColoredPiece", panel, {0, 250}, {500, 300}, false);
    picture(coloured);
    b->colored_piece = coloured;

    // Stage 2: the small outline with the right letter's slot, and the letter in colour.
    engine::Object* small = rect(w, "SmallLatter", panel, {0, 0}, full, false);
    engine::Object* choice = rect(w, "ChoiceSlot", small, {0, 250}, {300, 300});
    picture(choice, false);
    b->alphabet_small_letter = small;
    engine::Object* with_colour = rect(w, "AlphabetWithColor", panel, {0, 250}, {300, 300}, false);
    b->alphabet_with_color = with_colour;

    // Stage 3: the animal's outline; slot k is named k and shows its picture as child 0.
    engine::Object* animal = rect(w, "AnimalPiece", panel, {0, 0}, full, false);
    std::vector<engine::Object*> animal_slots;
    for (int i = 0; i < o_.animal_pieces; ++i) {
      engine::Object* s = rect(w, std::to_string(i + 1), animal, {-300.0f + 180.0f * static_cast<float>(i), 250},
                               {160, 160}, i < o_.animal_slots_shown);
      picture(s);
      picture(rect(w, "Filled", s, {0, 0}, {160, 160}, false));
      animal_slots.push_back(s);
    }
    b->animal_piece = animal;
    engine::Object* anim = rect(w, "AnimalAnim", panel, {0, 200}, {400, 400}, false);
    if (o_.animated_animal) {
      auto* m = anim->add_component<engine::AnimationStateMachine>();
      engine::StateMachineDesc d;
      d.states.push_back({"play", engine::AssetRef<engine::AnimationClip>("anim/animal_play"), 1});
      m->set_graph(d);
      m->set_enabled(false);
      b->animal_anim = anim;
    }
    engine::Object* label = rect(w, "Lattername", panel, {0, -50}, {400, 100}, false);
    b->letter_name_label = label;

    // The drag layer; moved to the top of the board once the crabs are built.
    drag_layer_ = rect(w, "DragLayer", panel, {0, 0}, full);

    engine::Object* hold = rect(w, "CrabHold", panel, offstage, {1400, 300}, false);
    b->crab_hold_rect = hold;
    for (int i = 0; i < 3; ++i) {
      CrabExpressions* cr = crab(w, "Crab" + std::to_string(i), hold, {-400.0f + 400.0f * static_cast<float>(i), 0});
      LetterPieceDrag* d = carried(w, "Piece", cr, {120, 120}, 1, slots[static_cast<std::size_t>(i)]);
      b->carrier_crabs.push_back(cr);
      b->first_letter_boxes_collider.push_back(d->object().get_component<engine::BoxCollider>());
      letter_crabs.push_back(&cr->object());
      letter_pieces.push_back(&d->object());
    }

    engine::Object* hold_full = rect(w, "CrabHoldFull", panel, offstage, {1400, 300}, false);
    b->crab_hold_rect_full_letter = hold_full;
    for (int i = 0; i < 3; ++i) {
      CrabExpressions* cr =
          crab(w, "Crab" + std::to_string(i), hold_full, {-400.0f + 400.0f * static_cast<float>(i), 0});
      // Every candidate is authored with the slot; the set-up takes it from the decoys.
      LetterPieceDrag* d = carried(w, "Letter", cr, {200, 200}, 2, choice, "letters/authored");
      // After what it carries, as in the real rig: part of the crab itself,
      // which the choice's close must leave.
      engine::Object* body = rect(w, "Rig", &cr->object(), {0, 0}, {220, 160});
      picture(body);
      body->set_tag(CrabExpressions::kBodyTag);
      choice_bodies.push_back(body);
      b->choice_crabs.push_back(cr);
      b->full_letter_boxes_collider.push_back(d->object().get_component<engine::BoxCollider>());
      choice_crabs.push_back(&cr->object());
      candidates.push_back(&d->object());
    }

    engine::Object* hold_animal = rect(w, "CrabAnimalHold", panel, offstage, {1400, 300}, false);
    b->crab_animal_hold = hold_animal;
    for (int i = 0; i < o_.animal_pieces; ++i) {
      CrabExpressions* cr =
          crab(w, "Crab" + std::to_string(i), hold_animal, {-500.0f + 250.0f * static_cast<float>(i), 0});
      LetterPieceDrag* d = carried(w, "Piece", cr, {140, 140}, 3, animal_slots[static_cast<std::size_t>(i)]);
      d->drag_match_index = i + 1;
      const bool chained =
          i + 1 < o_.animal_pieces &&
          std::find(o_.animal_without_next.begin(), o_.animal_without_next.end(), i) == o_.animal_without_next.end();
      if (chained) d->next_piece = animal_slots[static_cast<std::size_t>(i + 1)];
      animal_crabs.push_back(&cr->object());
      animal_pieces.push_back(&d->object());
    }

    // Drawn last, so a held or flying piece is seen over everything.
    drag_layer_->set_parent(panel, false);

    colored_piece = coloured;
    full_piece = outline;
    small_letter = small;
    alphabet_with_colour = with_colour;
    animal_outline = animal;
    animal_anim = anim;
    name_label = label;
    crab_hold = hold;
    crab_hold_full = hold_full;
    crab_animal_hold = hold_animal;
  }

  BoardOptions o_;
  RecordingAudio* audio_ = nullptr;
  engine::Engine engine_;
  engine::Harness h_;
  engine::Ref<LetterPuzzleScene> controller_;
  engine::Object* drag_layer_ = nullptr;
};

}  // namespace game::letter_board_testing
