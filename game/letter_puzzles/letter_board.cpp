/*
 * Leads one letter through three stages on a single panel: building it, picking it out of three,
 * and building its animal. A stage opens by preparing a holder of crabs, waits in a sequence, then
 * lets the crabs walk in; an arrival step follows the walk. The walk-out steps of the first two
 * stages clear the filled slots and reveal the coloured letter. The stages share one list of crab
 * positions and one list of filled slots, so each must be emptied before it is used again. Most
 * steps end at the first missing object and keep what was done before it.
 */
#include "game/letter_puzzles/letter_board.h"

#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/media/animation_state_machine.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/sequence/tween.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/audio/spoken_language.h"
#include "game/characters/crab_expressions.h"
#include "game/letter_puzzles/decoy_draw.h"
#include "game/letter_puzzles/letter_board_actions.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/puzzle_boards/board_parts.h"
#include "game/state/game_state.h"
#include "game/state/utilities.h"

namespace game {

namespace {

// Logged by the openings of both stage 2 and stage 3, so the line alone does not tell them apart.
constexpr const char* kNextCallerLine = "nextCaller";

// The coloured letter while its name is spoken.
constexpr float kNamePopScale = 1.3f;
// Shared by the pop and the shake, so both end together and the shake's completion can start the
// way back.
constexpr float kNamePopSeconds = 0.5f;
constexpr float kNameShakeStrength = 30;
constexpr int kNameShakeVibrato = 5;
// Short enough to look like a snap, against half a second for the pop.
constexpr float kNameBackSeconds = 0.01f;
// The animal's name label shrinking back.
constexpr float kLabelBackSeconds = 0.2f;
constexpr float kLabelBackDelay = 0.7f;

}  // namespace

void LetterBoard::describe(engine::TypeBuilder<LetterBoard>& t) {
  t.field("fullPiece", &LetterBoard::full_piece)
      .field("ColoredPiece", &LetterBoard::colored_piece)
      .field("CrabHoldRect", &LetterBoard::crab_hold_rect)
      .field("CrapAnimSelfAnim", &LetterBoard::carrier_crabs)
      .field("CrapAnimSelfAnim2", &LetterBoard::choice_crabs)
      .field("FirstLatterBoxesCollider", &LetterBoard::first_letter_boxes_collider)
      .field("FullLatterBoxesCollider", &LetterBoard::full_letter_boxes_collider)
      .field("alphabetSmallLatter", &LetterBoard::alphabet_small_letter)
      .field("AlphabetWithColor", &LetterBoard::alphabet_with_color)
      .field("CrabHoldRectFullLatter", &LetterBoard::crab_hold_rect_full_letter)
      .field("AnimalPiece", &LetterBoard::animal_piece)
      .field("CrabAnimalHold", &LetterBoard::crab_animal_hold)
      .field("CrabPosRect", &LetterBoard::crab_pos_rect)
      .field("AnimalAnim", &LetterBoard::animal_anim)
      .field("Lattername", &LetterBoard::letter_name_label)
      .field("CrapAnimSelfAnim3Animal", &LetterBoard::animal_crabs);
  // These strings are what calls by name go through: the replay invokes "AnimButtonActive", not
  // anim_button_active. Changing a string here still compiles but breaks such calls.
  t.operation("NextStageClickFunction", &LetterBoard::next_stage_click_function)
      .operation("NextAnimalCaller", &LetterBoard::next_animal_caller)
      .operation("GameStart", &LetterBoard::game_start)
      .operation("GameStart2", &LetterBoard::game_start_2)
      .operation("GameStart3", &LetterBoard::game_start_3)
      .operation("CrapInDone", &LetterBoard::crab_in_done)
      .operation("CrapInDone2", &LetterBoard::crab_in_done_2)
      .operation("CrapInDone3", &LetterBoard::crab_in_done_3)
      .operation("CarpOutComplete", &LetterBoard::crab_out_complete)
      .operation("CarpOutComplete2", &LetterBoard::crab_out_complete_2)
      .operation("IsAnimationCompleted", &LetterBoard::is_animation_completed)
      .operation("AnimPlayAgainFun", &LetterBoard::anim_play_again_fun)
      .operation("AnimButtonActive", &LetterBoard::anim_button_active)
      .operation("ScaleDOwn", &LetterBoard::scale_down)
      .operation("DragCallerDownPiece", &LetterBoard::drag_caller_down_piece);
}

// ---- registration and start ----

void LetterBoard::start() {
  // Kept for the board's whole life: the openings and the animal replay take their clips, sprites
  // and buttons from it. Without a scene controller no stage opens.
  puzzle_scene = board_parts::scene_of<LetterPuzzleScene>(world());
  if (!puzzle_scene) return;
  GameState* state = GameState::instance.get();
  if (!state) return;
  if (!state->is_first_puzzle_cross) {
    // The opening runs on as a sequence, so start returns long before the crabs have arrived.
    start_sequence(game_start());
    return;
  }
  // Puzzle 1 is crossed out: the board begins with the animal.
  if (!letter_board::show(full_piece, false)) return;
  // This skips stage 2 along with stage 1.
  next_animal_caller();
}

// Stages 1, 2 and 3 become 0, 1 and 2; a stage of 0 or 4 gives -1, which callers must test before
// using it as an index.
int LetterBoard::stage_slot(int stage) { return stage >= kLetterBuilding && stage <= kAnimal ? stage - 1 : -1; }

int LetterBoard::flights_in_air(int stage) const {
  const int s = stage_slot(stage);
  // An unknown stage reports no flights instead of reading outside the array.
  return s < 0 ? 0 : flights_in_air_[static_cast<std::size_t>(s)];
}

bool LetterBoard::stage_closing(int stage) const {
  const int s = stage_slot(stage);
  return s >= 0 && closing_[static_cast<std::size_t>(s)];
}

// ---- stage 1: building the letter ----

engine::Sequence LetterBoard::game_start() {
  const auto instructions = board_parts::say(puzzle_scene, &LetterPuzzleScene::instructions_clip,
                                             &LetterPuzzleScene::instructions_clip_arabic);
  // The instructions are required: without them the opening ends here and no crab walks in.
  if (!instructions) co_return;
  if (!board_parts::open_holder(crab_hold_rect, crab_pos_rect)) co_return;
  const auto length = letter_board::seconds_of(*instructions);
  if (!length) co_return;
  co_await engine::wait_seconds(*length);

  // Looked up again after the wait, since the holder may have been destroyed while the sequence
  // was suspended.
  if (!crab_hold_rect.get()) co_return;
  board_parts::walk_in(carrier_crabs, crab_hold_rect, board_parts::later(*this, &LetterBoard::crab_in_done));
}

void LetterBoard::crab_in_done() { board_parts::carriers_arrived(carrier_crabs, first_letter_boxes_collider); }

// The steps form a chain: the filled slots are cleared and the letters swapped only when both the
// holder and the sound manager are there.
void LetterBoard::crab_out_complete() {
  if (!letter_board::show(crab_hold_rect, false)) return;
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  sound->stop_sound();
  hide_placed_pieces();
  // The filled outline gives way to the coloured letter.
  if (!letter_board::show(colored_piece, true)) return;
  // Reached only once the coloured letter is shown, so a board without one keeps its outline.
  letter_board::show(full_piece, false);
}

void LetterBoard::hide_placed_pieces() {
  for (const engine::ObjectRef& slot : place_pieces) letter_board::show(slot, false);
  // Forgotten as well as hidden, so the next stage's close touches only its own slots.
  place_pieces.clear();
}

// ---- stage 2: choosing the letter ----

void LetterBoard::next_stage_click_function() {
  engine::log().info(kNextCallerLine);
  if (!letter_board::show(colored_piece, false)) return;
  engine::Object* holder = crab_hold_rect_full_letter.get();
  if (!holder) return;
  holder->set_active(true);
  if (!letter_board::show(alphabet_small_letter, true)) return;
  // A new set-up must be able to close again, so the mark of an earlier close is taken back.
  closing_[kLetterChoice - 1] = false;

  game::LetterPuzzleScene* controller = puzzle_scene.get();
  GameState* state = GameState::instance.get();
  if (!controller || !state) return;
  const auto& letters = controller->colored_letter;
  const int pool = static_cast<int>(letters.size());
  // The selected letter counts from 1 and the sprites from 0: letter 7 uses entry 6.
  const int selected = state->selected_letter - 1;
  // Two decoys different from the selected letter and from each other need
  // three letters to draw from, the selected one among them; with fewer the
  // draw below could never finish.
  if (pool < kCandidateCount || selected < 0 || selected >= pool) return;

  // Drawn afresh each time, so letters of an earlier set-up never count.
  random_integer = draw_decoys(pool, selected, kCandidateCount - 1, engine::random());
  // The list is shared with the other stages; a leftover position would be mixed in with the three
  // gathered below.
  crab_pos_rect.clear();

  const std::vector<engine::Object*> crabs = holder->children();
  // Checked before dressing, which indexes both lists up to entry 2.
  if (static_cast<int>(crabs.size()) < kCandidateCount ||
      static_cast<int>(full_letter_boxes_collider.size()) < kCandidateCount)
    return;
  // Turns one candidate into the given letter, with its picture and sound index, and notes where
  // its crab stands for the mixing below. False stops the whole set-up, so the crabs do not walk
  // in with a candidate half prepared.
  auto dress = [&](int entry, int letter, bool keep_slot) {
    engine::BoxCollider* collider = full_letter_boxes_collider[static_cast<std::size_t>(entry)].get();
    if (!collider) return false;
    engine::Object& candidate = collider->object();
    auto* picture = candidate.get_component<engine::Image>();
    auto* drag = candidate.get_component<LetterPieceDrag>();
    if (!picture || !drag) return false;
    picture->sprite = letters[static_cast<std::size_t>(letter)];
    // Losing its slot is what makes a candidate a decoy: it has nowhere to land, while the right
    // letter keeps its slot.
    if (!keep_slot) drag->slot = engine::ObjectRef{};
    drag->letter_sound_index = letter;
    crab_pos_rect.push_back(crabs[static_cast<std::size_t>(entry)]->anchored_position());
    return true;
  };
  // Entries 0 and 1 take the decoys and entry 2 the selected letter. The fixed order does not give
  // the answer away, because the crabs' places are mixed afterwards.
  for (int i = 0; i < kCandidateCount - 1; ++i)
    if (!dress(i, random_integer[static_cast<std::size_t>(i)], false)) return;
  if (!dress(kRightCandidate, selected, true)) return;

  // All positions were noted before any crab moves, so mixing them hands out each noted place
  // exactly once.
  Utilities::shuffle(crab_pos_rect);
  // Bounded by both lists: a fourth child of the holder has no noted position and stays where it
  // is.
  for (std::size_t i = 0; i < crabs.size() && i < crab_pos_rect.size(); ++i)
    crabs[i]->set_anchored_position(crab_pos_rect[i]);
  start_sequence(game_start_2());
}

engine::Sequence LetterBoard::game_start_2() {
  // Only a short pause, because this stage gives its instruction after the crabs have arrived, in
  // crab_in_done_2.
  co_await engine::wait_seconds(kChoiceWalkInDelay);
  if (!crab_hold_rect_full_letter.get()) co_return;
  board_parts::walk_in(choice_crabs, crab_hold_rect_full_letter,
                       board_parts::later(*this, &LetterBoard::crab_in_done_2));
}

void LetterBoard::crab_in_done_2() {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  // Must come before the instruction; in the other order the stop could cut the instruction off.
  sound->stop_sound();
  sound->play_choice_instruction();
  board_parts::wake_carriers(choice_crabs, full_letter_boxes_collider);
}

void LetterBoard::crab_out_complete_2() {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  sound->stop_sound();
  hide_placed_pieces();
  // The coloured letter has to appear before the small outline and the crab holder go, so the
  // panel is not emptied when it is missing.
  if (!letter_board::show(alphabet_with_color, true)) return;
  if (!letter_board::show(alphabet_small_letter, false)) return;
  letter_board::show(crab_hold_rect_full_letter, false);
}

// ---- stage 3: building the animal ----

void LetterBoard::next_animal_caller() {
  engine::log().info(kNextCallerLine);
  engine::Object* outline = animal_piece.get();
  if (!outline) return;
  outline->set_active(true);
  // The outline has one child per piece, so an outline with five children makes an animal of five
  // pieces.
  animal_piece_child_count = static_cast<std::int32_t>(outline->child_count());
  engine::Object* holder = crab_animal_hold.get();
  if (!holder) return;
  holder->set_active(true);
  closing_[kAnimal - 1] = false;
  // May still hold positions from an earlier stage, which do not belong to these crabs.
  crab_pos_rect.clear();
  // Gathered afresh, so a second set-up does not walk each crab in twice.
  animal_crabs.clear();
  for (engine::Object* crab : holder->children()) {
    auto* controller = crab->get_component<CrabExpressions>();
    // Every direct child of the holder must be a crab: one without CrabExpressions ends the set-up
    // before the walk-in.
    if (!controller) return;
    animal_crabs.push_back(controller);
  }
  board_parts::shuffle_places(*holder, crab_pos_rect);
  start_sequence(game_start_3());
}

// Differs from game_start in that the holder needs no opening here: next_animal_caller has already
// shown it and mixed its crabs.
engine::Sequence LetterBoard::game_start_3() {
  const auto instructions = board_parts::say(puzzle_scene, &LetterPuzzleScene::instructions_clip_2,
                                             &LetterPuzzleScene::instructions_clip_2_arabic);
  if (!instructions) co_return;
  const auto length = letter_board::seconds_of(*instructions);
  if (!length) co_return;
  co_await engine::wait_seconds(*length);

  // The instructions may take seconds, so the holder is checked again before the walk.
  if (!crab_animal_hold.get()) co_return;
  board_parts::walk_in(animal_crabs, crab_animal_hold, board_parts::later(*this, &LetterBoard::crab_in_done_3));
}

void LetterBoard::crab_in_done_3() {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  sound->stop_sound();
  // Crabs are readied in holder order, and the loop ends at the first one lacking its piece or the
  // piece's collider. Both must therefore be present on each crab in the template.
  for (const Crab& ref : animal_crabs) {
    CrabExpressions* crab = ref.get();
    if (!crab) return;
    crab->up_expression_first_time();
    // A crab carries its animal piece as its second child.
    engine::Object* piece = crab->object().child(1);
    if (!piece) return;
    auto* collider = piece->get_component<engine::BoxCollider>();
    if (!collider) return;
    collider->set_enabled(true);
  }
}

// ---- the coloured letter, the animal replay and the name label ----

void LetterBoard::puzzle_one_letter_sound(engine::Ref<engine::Button> puzzleOnePlayBnt) {
  // Kept in a member because the button is needed again when the shake ends, after this call has
  // returned.
  click_button = puzzleOnePlayBnt;
  engine::Button* button = click_button.get();
  if (!button) return;
  // Blocked while the letter moves, so a second click cannot start another pop on top of this one.
  button->set_interactable(false);
  engine::Object* letter = colored_piece.get();
  if (!letter) return;
  engine::tween_scale(*letter, kNamePopScale, kNamePopSeconds);
  // The callback holds a handle instead of a bare pointer: if the board is destroyed during the
  // half second of shaking, get() yields null and nothing is called.
  engine::Ref<LetterBoard> self(this);
  // The letter lies flat on the canvas, so it shakes about the axis facing the child.
  engine::shake_rotation(*letter, kNamePopSeconds, {0, 0, kNameShakeStrength}, kNameShakeVibrato, 0, true)
      .on_complete([self] {
        if (LetterBoard* board = self.get()) board->is_animation_completed();
      });
}

void LetterBoard::is_animation_completed() {
  engine::Object* letter = colored_piece.get();
  if (!letter) return;
  // The target is the plain size 1, not a step back from 1.3, so the letter ends right even if the
  // pop stopped short.
  engine::tween_scale(*letter, 1.0f, kNameBackSeconds);
  engine::Button* button = click_button.get();
  if (!button) return;
  button->set_interactable(true);
}

void LetterBoard::anim_play_again_fun() {
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  if (!controller) return;
  // Taken away for the length of the replay, so it cannot be started twice; anim_button_active
  // brings it back.
  if (!letter_board::show(controller->animal_anim_play_button, false)) return;
  GameState* state = GameState::instance.get();
  if (!state) return;
  const Clip voice = letter_board::entry_of(spoken(controller->animal_anim_sound, controller->animal_anim_sound_arabic),
                                            state->selected_letter - 1);
  // A letter without an animal voice is allowed: the sound is skipped and the animation still
  // plays.
  if (voice.get()) {
    SoundManager* sound = SoundManager::instance.get();
    if (!sound) return;
    sound->player_object_name_sound(voice);
  }
  // Without an animated animal there is nothing to replay, and the button stays away.
  engine::Object* animal = animal_anim.get();
  if (!animal) return;
  auto* machine = animal->get_component<engine::AnimationStateMachine>();
  if (!machine) return;
  machine->reset();
  // The length is read after the reset, so it belongs to the state the replay begins in. If that
  // state lasts 3 seconds, the button returns after 3 seconds.
  invoke("AnimButtonActive", static_cast<float>(machine->current_state_length()));
}

// Runs later by name, so the controller is looked up afresh instead of being carried over from the
// replay.
void LetterBoard::anim_button_active() {
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  if (!controller) return;
  letter_board::show(controller->animal_anim_play_button, true);
}

void LetterBoard::scale_down() {
  engine::Object* label = letter_name_label.get();
  if (!label) return;
  // With the delay of 0.7 and the tween of 0.2 seconds, the label is back at size 1 about 0.9
  // seconds after the call.
  engine::tween_scale(*label, 1.0f, kLabelBackSeconds).set_delay(kLabelBackDelay);
}

}  // namespace game
