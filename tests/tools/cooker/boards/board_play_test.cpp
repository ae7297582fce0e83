// Letter 1's generated board played as a child plays it, on the real game
// components and the cooked content: a small scene with the game state and
// the sound manager of the game's own scene parts, a canvas, and the camera
// carrying the letter puzzles' controller, which places the board. Every
// piece is dragged by the pointer onto its slot; puzzle 1 and puzzle 2 end
// with their progress saved.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/components.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/state/game_state.h"
#include "tests/tools/cooker/boards/board_test_support.h"

namespace cooker::board_testing {
namespace {

using engine::Object;
using engine::Vec2;

// The board path below and the progress keys read in the test spell out this same 1, so another
// letter here means changing those strings too.
constexpr int kLetter = 1;
constexpr const char* kBoard = "Canvas/AlphabetPiecepanal1";

using Clip = engine::AssetRef<engine::AudioClip>;

// Letter m lands at index m - 1: with the prefix "voice/en/letter_", entry 0 is
// "voice/en/letter_1" and entry 27 is "voice/en/letter_28".
std::vector<Clip> per_letter(const std::string& prefix) {
  std::vector<Clip> clips;
  for (int m = 1; m <= 28; ++m) clips.emplace_back(prefix + std::to_string(m));
  return clips;
}

// SetUp only registers the scene; the test body loads it by the index kept in scene_, and build()
// then fills the world and leaves the controller in controller_ for the test to watch.
class BoardPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(cooked().error, "") << "the content did not cook";
    // The store is one instance for the whole process, so it is emptied before and after each test
    // to keep one engine's entries out of the next.
    engine::AssetStore::instance().clear();
    game::register_game_types();
    engine::EngineOptions options;
    options.catalogue = cooked().catalogue.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    h_ = std::make_unique<engine::Harness>(*engine_);
    // The callback captures this fixture, so the engine must not outlive it; TearDown destroys the
    // engine while the fixture still stands.
    scene_ = engine_->scenes().add_code_scene("LetterPuzzles", [this](engine::World& w) { build(w); });
  }
  void TearDown() override {
    // The harness was made on a reference to the engine, so it goes first.
    h_.reset();
    engine_.reset();
    engine::AssetStore::instance().clear();
  }

  // Content errors are recorded without stopping the load. The result is the part's first root, or
  // null when the file gave none, which the caller has to check.
  Object* load_part(engine::World& w, const std::string& name) {
    engine::ContentLoader loader(w);
    const auto load = loader.load_file((testing::content_dir() / "scenes" / "parts" / (name + ".json")).string());
    for (const engine::ContentError& e : load.errors) ADD_FAILURE() << engine::to_string(e);
    return load.roots.empty() ? nullptr : load.roots.front();
  }

  // Makes an inactive object with a rectangle. The test learns that the controller has reached a
  // point by seeing one of these become active.
  Object* hidden(engine::World& w, const std::string& name, Object* parent, bool button = false) {
    Object* o = w.create_object(name, parent);
    o->add_rect();
    if (button) o->add_component<engine::Button>();
    o->set_active(false);
    return o;
  }

  void build(engine::World& w) {
    Object* manager = load_part(w, "game_manager");
    load_part(w, "sound_manager");
    // The scene is still being built: creation callbacks have not run yet.
    auto* state = manager ? manager->get_component<game::GameState>() : nullptr;
    // A fatal assertion leaves only build(), not the test. The test body goes on and stops at its
    // own check that a board was placed.
    ASSERT_NE(state, nullptr);
    // The letter is chosen before the controller is added, so it is already there when the
    // controller places its board.
    state->selected_letter = kLetter;

    Object* canvas = w.create_object("Canvas");
    canvas->add_rect();
    canvas->set_size_delta({1920, 1080});
    canvas->add_component<engine::Canvas>();
    Object* camera = w.create_object("Main Camera");
    camera->set_tag("MainCamera");
    camera->add_component<engine::Camera>();
    auto* c = camera->add_component<game::LetterPuzzleScene>();
    controller_ = c;
    c->first_puzzle_complete = per_letter("voice/en/complete_");
    c->letter_names = per_letter("voice/en/letter_");
    c->animal_name_sound = per_letter("voice/en/animal_");
    // One entry per letter but no clip named in them, so indexing by letter stays in range.
    c->animal_anim_sound = std::vector<Clip>(28);
    // Both praise lists get the same six clips, praise_1 to praise_6.
    for (int k = 1; k <= 6; ++k) {
      c->letter_put_celebration_sound.emplace_back("voice/en/praise_" + std::to_string(k));
      c->complete_puzzle_letter_sound.emplace_back("voice/en/praise_" + std::to_string(k));
    }
    for (int m = 1; m <= 28; ++m) c->colored_letter.emplace_back("letters/" + std::to_string(m) + "/colored");
    c->instructions_clip = Clip("voice/en/instruction_build_letter");
    c->instructions_clip_2 = Clip("voice/en/instruction_build_animal");
    c->complete_puzzle_animal_sound = Clip("voice/en/great_you_did_it");
    c->parent_canvas = canvas;
    c->next_stage_button = hidden(w, "NextStage", canvas, true);
    c->letter_sound_play_button = hidden(w, "LetterName", canvas, true)->get_component<engine::Button>();
    c->next_button_2 = hidden(w, "Next", canvas, true);
    c->animal_anim_play_button = hidden(w, "AnimalAgain", canvas, true);
    c->particle_1 = hidden(w, "Particle1", canvas);
    c->particle_2 = hidden(w, "Particle2", canvas);
    c->particle_3 = hidden(w, "Particle3", canvas);
  }

  Object* find(const std::string& path) { return h_->find(path); }
  Object* at(const std::string& relative) { return find(std::string(kBoard) + "/" + relative); }

  // Steps the engine until the condition holds. The limit is in seconds of world time, not of the
  // clock on the wall: called at world time 10 with a limit of 2, it gives up at the first check
  // past 12. The condition is tested before the first step, so one that already holds costs no
  // step.
  bool run_until(const std::function<bool()>& done, float limit = 40) {
    const double until = engine_->world().time().time + limit;
    while (!done()) {
      if (engine_->world().time().time > until) return false;
      engine_->step();
    }
    return true;
  }
  // A null object or one without a collider counts as off, so a wait on it runs to its limit
  // instead of crashing.
  static bool collider_on(Object* o) {
    auto* c = o ? o->get_component<engine::BoxCollider>() : nullptr;
    return c && c->enabled();
  }
  // Looks at the whole chain of parents: an object that is active itself but lies under a hidden
  // one is not shown.
  static bool shown(Object* o) { return o && o->active_in_hierarchy(); }

  // Presses the piece in its middle, carries it to `to` and lets go.
  void drag(Object* piece, Vec2 to) {
    ASSERT_NE(piece, nullptr);
    h_->drag_between(engine::Harness::centre_of(*piece), to, 12);
  }

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Harness> h_;
  int scene_ = -1;
  engine::Ref<game::LetterPuzzleScene> controller_;
};

TEST_F(BoardPlay, LetterOneIsBuiltChosenAndItsAnimalBuiltByDraggingEveryPiece) {
  engine_->scenes().load(scene_);
  // Nothing is looked up before this step; by its end the controller must have placed the board.
  engine_->step();
  ASSERT_NE(find(kBoard), nullptr) << "the controller placed no board";
  game::LetterBoard* board = game::LetterBoard::instance.get();
  ASSERT_NE(board, nullptr);

  // Stage 1: the crabs walk in, then their pieces take presses.
  std::vector<engine::ObjectRef> pieces, slots;
  // Crabs are found by name, not by their place among the holder's children, so shuffling them
  // does not matter. Each slot is read from its piece's own handler, which keeps pieces[k] and
  // slots[k] a pair.
  for (int k = 1; k <= 3; ++k) {
    Object* piece = at("CrabHold/Crab" + std::to_string(k) + "/Piece");
    ASSERT_NE(piece, nullptr);
    pieces.push_back(piece);
    slots.push_back(piece->get_component<game::LetterPieceDrag>()->slot);
  }
  ASSERT_TRUE(run_until([&] { return collider_on(pieces[0].get()) && collider_on(pieces[2].get()); }));

  // Piece 1 let go of on piece 2's slot is not taken: it goes back to its crab.
  Object* crab1 = at("CrabHold/Crab1");
  drag(pieces[0].get(), engine::Harness::centre_of(*slots[1].get()));
  // The return is given a moment to finish before the parent is compared. A dragged piece hangs on
  // the drag layer, so having the crab as parent again shows that it went back.
  h_->seconds(0.3f);
  EXPECT_EQ(pieces[0].get()->parent(), crab1);
  EXPECT_EQ(controller_.get()->letter_piece_put_count, 0);

  // A landing shows in two places: the carried piece is hidden and the slot's own image is
  // switched on.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("letter piece " + std::to_string(k + 1));
    drag(pieces[k].get(), engine::Harness::centre_of(*slots[k].get()));
    ASSERT_TRUE(run_until([&] { return !shown(pieces[k].get()); }, 2)) << "the piece did not land";
    EXPECT_TRUE(slots[k].get()->get_component<engine::Image>()->enabled()) << "the slot shows the piece";
  }
  ASSERT_TRUE(run_until([&] { return shown(controller_.get()->next_stage_button.get()); }));
  // The finished letter is swapped: the coloured one appears and the parent of the slots is
  // hidden.
  EXPECT_TRUE(shown(board->colored_piece.get()));
  EXPECT_FALSE(shown(board->full_piece.get()));
  EXPECT_EQ(h_->pref("AlphabetProgress11"), 0) << "building the letter alone is not puzzle 1";

  // Stage 2: a decoy pulled up toward the outline falls away; the right letter
  // (always the third candidate) goes onto the small outline.
  controller_.get()->next_stage_caller();
  Object* decoy = at("CrabHoldFull/Crab1/Letter");
  Object* right = at("CrabHoldFull/Crab3/Letter");
  ASSERT_TRUE(decoy && right);
  ASSERT_TRUE(run_until([&] { return collider_on(right) && collider_on(decoy); }));
  // The decoy has no slot to aim at, so it is pulled straight up, keeping its own x.
  drag(decoy, {engine::Harness::centre_of(*decoy).x, 100});
  ASSERT_TRUE(run_until([&] { return !shown(decoy); }, 2)) << "the decoy did not fall away";
  Object* choice_slot = right->get_component<game::LetterPieceDrag>()->slot.get();
  ASSERT_NE(choice_slot, nullptr);
  drag(right, engine::Harness::centre_of(*choice_slot));
  ASSERT_TRUE(run_until([&] { return h_->pref("AlphabetProgress11") == 1; }));
  EXPECT_TRUE(shown(board->alphabet_with_color.get()));

  // Stage 3: the animal's pieces, in the order their slots are revealed.
  Object* holder = board->crab_animal_hold.get();
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(run_until([&] { return shown(holder); }, 10));
  // Match indexes start at 1, so entry 0 stays null and is never used: with four pieces the vector
  // has five entries and back() is piece 4.
  std::vector<Object*> animal(holder->child_count() + 1, nullptr);
  for (Object* crab : holder->children()) {
    Object* piece = crab->child(1);
    animal[static_cast<std::size_t>(piece->get_component<game::LetterPieceDrag>()->drag_match_index)] = piece;
  }
  ASSERT_TRUE(run_until([&] { return collider_on(animal[1]) && collider_on(animal.back()); }));

  // The second piece before the first: its slot is not shown yet, so it is refused.
  Object* slot2 = board->animal_piece.get()->find("2");
  drag(animal[2], engine::Harness::centre_of(*slot2));
  h_->seconds(0.3f);
  EXPECT_TRUE(shown(animal[2])) << "taken before its turn";
  // The count no longer holds the three letter pieces of stage 1; a refused piece must leave it at
  // 0.
  EXPECT_EQ(controller_.get()->letter_piece_put_count, 0);

  for (std::size_t k = 1; k < animal.size(); ++k) {
    SCOPED_TRACE("animal piece " + std::to_string(k));
    Object* slot = board->animal_piece.get()->find(std::to_string(k));
    // Slot k appears only when piece k - 1 has landed, so the drag has to wait for it.
    ASSERT_TRUE(run_until([&] { return shown(slot); }, 3)) << "its slot never showed";
    drag(animal[k], engine::Harness::centre_of(*slot));
    // Unlike a letter slot, an animal slot shows its landed piece through its first child, so that
    // child is what is waited for.
    ASSERT_TRUE(run_until([&] { return shown(slot->child(0)); }, 2)) << "the piece did not land";
  }
  ASSERT_TRUE(run_until([&] { return h_->pref("AlphabetProgress21") == 2; }));
  ASSERT_TRUE(run_until([&] { return shown(controller_.get()->next_button_2.get()); }, 10));
  // Saving puzzle 2 must leave the value saved for puzzle 1 as it was.
  EXPECT_EQ(h_->pref("AlphabetProgress11"), 1);
}

}  // namespace
}  // namespace cooker::board_testing
