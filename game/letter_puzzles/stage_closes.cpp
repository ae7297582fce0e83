// The close of each stage of the letter board, timed from the landing of the
// piece that completes it: crab reactions, the walk-out, celebrations, the
// saved progress and the move to the next stage or the final controls.
#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/media/animation_state_machine.h"
#include "engine/sequence/tween.h"
#include "game/audio/sound_manager.h"
#include "game/characters/self_animcontroller.h"
#include "game/letter_puzzles/alphabet_pieces_scritps.h"
#include "game/letter_puzzles/drag.h"
#include "game/letter_puzzles/game_play_scritps.h"
#include "game/letter_puzzles/letter_board_actions.h"
#include "game/state/game_manager.h"
#include "game/state/progress.h"

namespace game {

namespace {

// Stage 1: the coloured letter pops up while the crabs are still leaving.
constexpr float kEffectAfterWalkOut = 1.8f;
constexpr float kLetterPopScale = 1.2f;
constexpr float kLetterPopSeconds = 0.5f;
constexpr float kLetterBackSeconds = 0.2f;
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

int selected_index() {
  GameManager* state = GameManager::Instance.get();
  return state ? state->LatterClickIndux - 1 : -1;
}

}  // namespace

void AlphabetPiecesScritps::save_progress(int puzzle, int value) {
  GameManager* state = GameManager::Instance.get();
  engine::Engine* e = engine::Engine::current();
  if (!state || !e) return;
  e->prefs().set_int(progress_key(puzzle, state->LatterClickIndux), value);
}

// ---- stage 1 ----

engine::Sequence AlphabetPiecesScritps::close_letter_building(Clip landing_clip) {
  for (const Crab& ref : CrapAnimSelfAnim) {
    SelfAnimcontroller* crab = ref.get();
    if (!crab) co_return;
    crab->Incircle();
  }
  const auto landing = letter_board::seconds_of(landing_clip);
  if (!landing) co_return;
  co_await engine::wait_seconds(*landing / 2);

  engine::Object* holder = CrabHoldRect.get();
  if (!holder) co_return;
  if (!walk_out(*holder, CrapAnimSelfAnim, &AlphabetPiecesScritps::CarpOutComplete)) co_return;
  co_await engine::wait_seconds(kEffectAfterWalkOut);

  game::GamePlayScritps* controller = GamePlayScritps.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  if (!letter_board::show(controller->particle1, true)) co_return;
  sound->PlayCelebrationSound(letter_board::draw_from(controller->CompletePuzzleLaterSound));
  engine::Object* letter = ColoredPiece.get();
  if (!letter) co_return;
  engine::tween_scale(*letter, kLetterPopScale, kLetterPopSeconds);
  co_await engine::wait_seconds(kLetterPopSeconds);

  letter = ColoredPiece.get();
  if (!letter) co_return;
  engine::tween_scale(*letter, 1.0f, kLetterBackSeconds);
  co_await engine::wait_seconds(kBeforeSpeech);

  controller = GamePlayScritps.get();
  sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  if (!letter_board::show(controller->particle1, false)) co_return;
  const Clip speech = letter_board::entry_of(controller->FistPuzzleComplate, selected_index());
  sound->PlayLatterStartSound(speech);
  const auto speech_length = letter_board::seconds_of(speech);
  if (!speech_length) co_return;
  co_await engine::wait_seconds(*speech_length);

  controller = GamePlayScritps.get();
  if (!controller) co_return;
  controller->NextPuzzle2ButtonActive();
  letter = ColoredPiece.get();
  if (!letter) co_return;
  engine::shake_rotation(*letter, kShakeSeconds, {0, 0, kShakeStrength}, kShakeVibrato, 0, true)
      .set_ease(engine::Ease::OutBack)
      .set_loops(kShakeLoops);
  controller->LatterPiecePutCount = 0;
}

// ---- stage 2 ----

engine::Sequence AlphabetPiecesScritps::close_letter_choice(Crab carrier, Clip name_clip) {
  // What the crabs still carry vanishes at once, and each crab that had a
  // decoy bobs. The crab's own body stays: it still has to walk out.
  for (const Crab& ref : CrapAnimSelfAnim2) {
    SelfAnimcontroller* crab = ref.get();
    if (!crab) co_return;
    for (engine::Object* carried : crab->object().children()) {
      if (carried->tag() == SelfAnimcontroller::kBodyTag) continue;
      carried->set_active(false);
      if (carried->get_component<Drag>()) crab->updown();
    }
  }
  SelfAnimcontroller* carrying = carrier.get();
  if (!carrying) co_return;
  carrying->Incircle();
  const auto name = letter_board::seconds_of(name_clip);
  if (!name) co_return;
  co_await engine::wait_seconds(*name / 2);

  game::GamePlayScritps* controller = GamePlayScritps.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  const Clip cheer = letter_board::draw_from(controller->LatterPutCelebrationSound);
  sound->PlayCelebrationSound(cheer);
  const auto cheer_length = letter_board::seconds_of(cheer);
  if (!cheer_length) co_return;
  co_await engine::wait_seconds(*cheer_length / 2);

  engine::Object* holder = CrabHoldRectFullLatter.get();
  if (!holder) co_return;
  if (!walk_out(*holder, CrapAnimSelfAnim2, &AlphabetPiecesScritps::CarpOutComplete2)) co_return;
  controller = GamePlayScritps.get();
  if (!controller) co_return;
  if (!letter_board::show(controller->particle2, true)) co_return;
  co_await engine::wait_seconds(kChoiceWalkOutToEnd);

  controller = GamePlayScritps.get();
  GameManager* state = GameManager::Instance.get();
  if (!controller || !state) co_return;
  if (!letter_board::show(controller->particle2, false)) co_return;
  controller->LatterPiecePutCount = 0;
  save_progress(1, 1);
  if (state->isSecondPuzzleCross) controller->NextStageButton();
  else NextAnimalCaller();
}

// ---- stage 3 ----

engine::Sequence AlphabetPiecesScritps::close_animal(Crab carrier) {
  SelfAnimcontroller* carrying = carrier.get();
  if (!carrying) co_return;
  carrying->Incircle();
  game::GamePlayScritps* controller = GamePlayScritps.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  const Clip complete = controller->CompletePuzzleAnimlSound;
  sound->PlayCelebrationSound(complete);
  const auto complete_length = letter_board::seconds_of(complete);
  if (!complete_length) co_return;
  co_await engine::wait_seconds(*complete_length / 2);

  engine::Object* holder = CrabAnimalHold.get();
  if (!holder) co_return;
  if (!walk_out(*holder, CrapAnimSelfAnim3Animal, nullptr)) co_return;
  co_await engine::wait_seconds(kAnimalWalkOutSeconds);

  controller = GamePlayScritps.get();
  sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  sound->StopSound();
  if (!letter_board::show(controller->particle3, true)) co_return;
  engine::Object* label = Lattername.get();
  if (!label) co_return;
  engine::Ref<AlphabetPiecesScritps> self(this);
  engine::tween_scale(*label, kLabelScale, kLabelGrowSeconds)
      .set_delay(kLabelGrowDelay)
      .on_complete([self] {
        if (AlphabetPiecesScritps* board = self.get()) board->ScaleDOwn();
      });
  label->set_active(true);
  const Clip animal_name = letter_board::entry_of(controller->AnimalNameSound, selected_index());
  sound->PlayCelebrationSound(animal_name);
  const auto name_length = letter_board::seconds_of(animal_name);
  if (!name_length) co_return;
  co_await engine::wait_seconds(*name_length);

  controller = GamePlayScritps.get();
  sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  save_progress(2, 2);
  const Clip voice = letter_board::entry_of(controller->AnimalAninSound, selected_index());
  if (voice.get()) sound->PlayerObjectNameSound(voice);
  if (engine::Object* animal = AnimalAnim.get()) {
    if (!letter_board::show(AnimalPiece, false)) co_return;
    animal->set_active(true);
    auto* machine = animal->get_component<engine::AnimationStateMachine>();
    if (!machine) co_return;
    machine->set_enabled(true);
    co_await engine::wait_seconds(static_cast<float>(machine->current_state_length()) / 3);
  } else {
    co_await engine::wait_seconds(kNoAnimationSeconds);
  }

  controller = GamePlayScritps.get();
  if (!controller) co_return;
  if (!letter_board::show(controller->particle3, false)) co_return;
  controller->NextStageButton();
}

}  // namespace game
