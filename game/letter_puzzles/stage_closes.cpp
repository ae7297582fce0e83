// The close of each stage of the letter board, timed from the landing of the
// piece that completes it: crab reactions, the walk-out, celebrations, the
// saved progress and the move to the next stage or the final controls.
#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/media/animation_state_machine.h"
#include "engine/sequence/tween.h"
#include "game/audio/sound_manager.h"
#include "game/audio/spoken_language.h"
#include "game/characters/crab_expressions.h"
#include "game/grown_ups/goodbye.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/letter_puzzles/letter_board_actions.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/letter_puzzles/letter_puzzle_scene.h"
#include "game/state/game_state.h"
#include "game/state/play_diary.h"
#include "game/state/progress.h"

namespace game {

namespace {

// Stage 1: the coloured letter pops up while the crabs are still leaving.
constexpr float kEffectAfterWalkOut = 1.8f;
constexpr float kLetterPopScale = 1.2f;
constexpr float kLetterPopSeconds = 0.5f;
constexpr float kLetterBackSeconds = 0.2f;
// Counted from the start of the shrink: 0.2 seconds go to the shrink itself, which leaves 2.1 with
// the letter at rest before the speech.
constexpr float kBeforeSpeech = 2.3f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeStrength = 20;
constexpr int kShakeVibrato = 5;
constexpr int kShakeLoops = 4;
// Stage 2: from the walk-out to the saved progress.
constexpr float kChoiceWalkOutToEnd = 2.1f;
// Stage 3: the name label grows while the animal's name is spoken.
constexpr float kAnimalWalkOutSeconds = 2;
constexpr float kLabelScale = 1.4f;
constexpr float kLabelGrowSeconds = 1;
constexpr float kLabelGrowDelay = 0.5f;
constexpr float kNoAnimationSeconds = 2;

// Turns the 1-based selected letter into a list index, so letter 5 gives 4; without a game state
// it gives -1.
int selected_index() {
  GameState* state = GameState::instance.get();
  return state ? state->selected_letter - 1 : -1;
}

}  // namespace

// Stores the value under a key made from the puzzle number and the selected letter, and notes the
// letter as begun. Stage 2 saves (1, 1) and stage 3 saves (2, 2); stage 1 saves nothing.
void LetterBoard::save_progress(int puzzle, int value) {
  GameState* state = GameState::instance.get();
  engine::Engine* e = engine::Engine::current();
  if (!state || !e) return;
  e->prefs().set_int(progress_key(puzzle, state->selected_letter), value);
  note_letter_begun(e->prefs(), state->selected_letter);
}

// ---- stage 1 ----

engine::Sequence LetterBoard::close_letter_building(Clip landing_clip) {
  // As in the other closes, a missing crab or controller ends the sequence at that step and the
  // later steps do not run. Handles are looked up again after a wait, because an object can be
  // destroyed while the sequence is suspended.
  for (const Crab& ref : carrier_crabs) {
    CrabExpressions* crab = ref.get();
    if (!crab) co_return;
    crab->in_circle();
  }
  const auto landing = letter_board::seconds_of(landing_clip);
  if (!landing) co_return;
  // Half the clip is enough: with a 2 second clip the crabs start to leave after 1 second, while
  // the rest is still playing.
  co_await engine::wait_seconds(*landing / 2);

  if (!crab_hold_rect.get()) co_return;
  // The walk-out runs beside this sequence and reports to crab_out_complete when it is over, so
  // the wait below is measured from its start.
  if (!board_parts::walk_out(carrier_crabs, crab_hold_rect, board_parts::later(*this, &LetterBoard::crab_out_complete)))
    co_return;
  co_await engine::wait_seconds(kEffectAfterWalkOut);

  game::LetterPuzzleScene* controller = puzzle_scene.get();
  SoundManager* sound = SoundManager::instance.get();
  if (!controller || !sound) co_return;
  if (!letter_board::show(controller->particle_1, true)) co_return;
  sound->play_celebration_sound(letter_board::draw_from(
      spoken(controller->complete_puzzle_letter_sound, controller->complete_puzzle_letter_sound_arabic)));
  engine::Object* letter = colored_piece.get();
  if (!letter) co_return;
  engine::tween_scale(*letter, kLetterPopScale, kLetterPopSeconds);
  co_await engine::wait_seconds(kLetterPopSeconds);

  letter = colored_piece.get();
  if (!letter) co_return;
  engine::tween_scale(*letter, 1.0f, kLetterBackSeconds);
  co_await engine::wait_seconds(kBeforeSpeech);

  controller = puzzle_scene.get();
  sound = SoundManager::instance.get();
  if (!controller || !sound) co_return;
  if (!letter_board::show(controller->particle_1, false)) co_return;
  // Picked by letter, unlike the celebration above, which comes from a pool shared by the letters.
  const Clip speech = letter_board::entry_of(
      spoken(controller->first_puzzle_complete, controller->first_puzzle_complete_arabic), selected_index());
  sound->play_letter_start_sound(speech);
  const auto speech_length = letter_board::seconds_of(speech);
  if (!speech_length) co_return;
  co_await engine::wait_seconds(*speech_length);

  controller = puzzle_scene.get();
  if (!controller) co_return;
  // The buttons come up after the speech has run its length, so the line is not cut short by
  // moving on.
  controller->next_puzzle_2_button_active();
  letter = colored_piece.get();
  if (!letter) co_return;
  // The shake turns the letter about z alone and is not awaited; the sequence ends while it runs
  // on.
  engine::shake_rotation(*letter, kShakeSeconds, {0, 0, kShakeStrength}, kShakeVibrato, 0, true)
      .set_ease(engine::Ease::OutBack)
      .set_loops(kShakeLoops);
  controller->letter_piece_put_count = 0;
}

// ---- stage 2 ----

engine::Sequence LetterBoard::close_letter_choice(Crab carrier, Clip name_clip) {
  // What the crabs still carry vanishes at once, and each crab that had a
  // decoy bobs. The crab's own body stays: it still has to walk out.
  for (const Crab& ref : choice_crabs) {
    CrabExpressions* crab = ref.get();
    if (!crab) co_return;
    for (engine::Object* carried : crab->object().children()) {
      if (carried->tag() == CrabExpressions::kBodyTag) continue;
      carried->set_active(false);
      // Children without a LetterPieceDrag are hidden too but cause no bob.
      if (carried->get_component<LetterPieceDrag>()) crab->up_down();
    }
  }
  CrabExpressions* carrying = carrier.get();
  if (!carrying) co_return;
  carrying->in_circle();
  const auto name = letter_board::seconds_of(name_clip);
  if (!name) co_return;
  co_await engine::wait_seconds(*name / 2);

  // The clip that was started comes back from cheer, so the wait can be half of that very clip
  // whichever one was drawn.
  const auto cheered = cheer();
  if (!cheered) co_return;
  const auto cheer_length = letter_board::seconds_of(*cheered);
  if (!cheer_length) co_return;
  co_await engine::wait_seconds(*cheer_length / 2);

  if (!crab_hold_rect_full_letter.get()) co_return;
  if (!board_parts::walk_out(choice_crabs, crab_hold_rect_full_letter,
                             board_parts::later(*this, &LetterBoard::crab_out_complete_2)))
    co_return;
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  if (!controller) co_return;
  if (!letter_board::show(controller->particle_2, true)) co_return;
  co_await engine::wait_seconds(kChoiceWalkOutToEnd);

  controller = puzzle_scene.get();
  GameState* state = GameState::instance.get();
  if (!controller || !state) co_return;
  if (!letter_board::show(controller->particle_2, false)) co_return;
  controller->letter_piece_put_count = 0;
  // Saved ahead of the goodbye check, so the finished puzzle is kept even when the goodbye ends
  // the play here.
  save_progress(1, 1);
  if (Goodbye::at_puzzle_end()) co_return;
  // If puzzle 2 is already marked as crossed, the animal stage is passed over and the final
  // buttons appear; otherwise the close leads into stage 3.
  if (state->is_second_puzzle_cross)
    controller->show_next_stage_buttons();
  else
    next_animal_caller();
}

// ---- stage 3 ----

engine::Sequence LetterBoard::close_animal(Crab carrier) {
  CrabExpressions* carrying = carrier.get();
  if (!carrying) co_return;
  carrying->in_circle();
  game::LetterPuzzleScene* controller = puzzle_scene.get();
  SoundManager* sound = SoundManager::instance.get();
  if (!controller || !sound) co_return;
  const Clip complete =
      spoken(controller->complete_puzzle_animal_sound, controller->complete_puzzle_animal_sound_arabic);
  sound->play_celebration_sound(complete);
  const auto complete_length = letter_board::seconds_of(complete);
  if (!complete_length) co_return;
  co_await engine::wait_seconds(*complete_length / 2);

  if (!crab_animal_hold.get()) co_return;
  // No callback is given here, so the board is not told when the crabs arrive; the fixed wait
  // below covers the walk instead.
  if (!board_parts::walk_out(animal_crabs, crab_animal_hold, board_parts::later<LetterBoard>(*this, nullptr)))
    co_return;
  co_await engine::wait_seconds(kAnimalWalkOutSeconds);

  controller = puzzle_scene.get();
  sound = SoundManager::instance.get();
  if (!controller || !sound) co_return;
  sound->stop_sound();
  if (!letter_board::show(controller->particle_3, true)) co_return;
  engine::Object* label = letter_name_label.get();
  if (!label) co_return;
  // The tween ends 1.5 seconds from now, 0.5 of delay and 1 of growth, and the board may be gone
  // by then; the handle lets the callback find out.
  engine::Ref<LetterBoard> self(this);
  engine::tween_scale(*label, kLabelScale, kLabelGrowSeconds).set_delay(kLabelGrowDelay).on_complete([self] {
    if (LetterBoard* board = self.get()) board->scale_down();
  });
  label->set_active(true);
  const Clip animal_name = letter_board::entry_of(controller->animal_name_sound, selected_index());
  sound->play_celebration_sound(animal_name);
  const auto name_length = letter_board::seconds_of(animal_name);
  if (!name_length) co_return;
  co_await engine::wait_seconds(*name_length);

  controller = puzzle_scene.get();
  sound = SoundManager::instance.get();
  if (!controller || !sound) co_return;
  save_progress(2, 2);
  const Clip voice = letter_board::entry_of(spoken(controller->animal_anim_sound, controller->animal_anim_sound_arabic),
                                            selected_index());
  // An empty entry is allowed for this voice and is just skipped, whereas a name clip without a
  // length ends the close above.
  if (voice.get()) sound->player_object_name_sound(voice);
  if (engine::Object* animal = animal_anim.get()) {
    // The still picture gives way to the animated one, so the two do not overlap.
    if (!letter_board::show(animal_piece, false)) co_return;
    animal->set_active(true);
    auto* machine = animal->get_component<engine::AnimationStateMachine>();
    if (!machine) co_return;
    machine->set_enabled(true);
    // A third of the animation is enough: 6 seconds give a wait of 2, the same as when there is no
    // animated animal.
    co_await engine::wait_seconds(static_cast<float>(machine->current_state_length()) / 3);
  } else {
    co_await engine::wait_seconds(kNoAnimationSeconds);
  }

  controller = puzzle_scene.get();
  if (!controller) co_return;
  if (!letter_board::show(controller->particle_3, false)) co_return;
  // The effect is already off here, so a goodbye that takes over leaves no particle showing and no
  // buttons.
  if (Goodbye::at_puzzle_end()) co_return;
  controller->show_next_stage_buttons();
}

}  // namespace game
