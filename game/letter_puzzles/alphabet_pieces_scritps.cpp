/*
 * Runs a letter's board through three stages: building the letter, choosing it among decoys and
 * building its animal. Each stage is set up, started as a sequence that waits, walked in by a
 * tween on the crabs' holder, and opened to the child in the tween's completion, which turns the
 * colliders on. The stages read the controller that start stores in `GamePlayScritps`, so start
 * has to come first. `CrabPosRect` is shared scratch space, emptied and filled again by each
 * set-up. A step that misses an object it needs ends there, and what would follow it does not run.
 */
#include "game/letter_puzzles/alphabet_pieces_scritps.h"

#include "game/state/single_instance.h"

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
#include "game/characters/self_animcontroller.h"
#include "game/letter_puzzles/drag.h"
#include "game/letter_puzzles/game_play_scritps.h"
#include "game/letter_puzzles/letter_board_actions.h"
#include "game/state/game_manager.h"
#include "game/state/utilities.h"

namespace game {

namespace {

constexpr const char* kNextCallerLine = "nextCaller";

// The coloured letter while its name is spoken.
constexpr float kNamePopScale = 1.3f;
constexpr float kNamePopSeconds = 0.5f;
constexpr float kNameShakeStrength = 30;
constexpr int kNameShakeVibrato = 5;
constexpr float kNameBackSeconds = 0.01f;
// The animal's name label shrinking back.
constexpr float kLabelBackSeconds = 0.2f;
constexpr float kLabelBackDelay = 0.7f;

}  // namespace

void AlphabetPiecesScritps::describe(engine::TypeBuilder<AlphabetPiecesScritps>& t) {
  t.field("fullPiece", &AlphabetPiecesScritps::fullPiece)
      .field("ColoredPiece", &AlphabetPiecesScritps::ColoredPiece)
      .field("CrabHoldRect", &AlphabetPiecesScritps::CrabHoldRect)
      .field("CrapAnimSelfAnim", &AlphabetPiecesScritps::CrapAnimSelfAnim)
      .field("CrapAnimSelfAnim2", &AlphabetPiecesScritps::CrapAnimSelfAnim2)
      .field("FirstLatterBoxesCollider", &AlphabetPiecesScritps::FirstLatterBoxesCollider)
      .field("FullLatterBoxesCollider", &AlphabetPiecesScritps::FullLatterBoxesCollider)
      .field("alphabetSmallLatter", &AlphabetPiecesScritps::alphabetSmallLatter)
      .field("AlphabetWithColor", &AlphabetPiecesScritps::AlphabetWithColor)
      .field("CrabHoldRectFullLatter", &AlphabetPiecesScritps::CrabHoldRectFullLatter)
      .field("AnimalPiece", &AlphabetPiecesScritps::AnimalPiece)
      .field("CrabAnimalHold", &AlphabetPiecesScritps::CrabAnimalHold)
      .field("CrabPosRect", &AlphabetPiecesScritps::CrabPosRect)
      .field("AnimalAnim", &AlphabetPiecesScritps::AnimalAnim)
      .field("Lattername", &AlphabetPiecesScritps::Lattername)
      .field("CrapAnimSelfAnim3Animal", &AlphabetPiecesScritps::CrapAnimSelfAnim3Animal);
  t.operation("NextStageClickFunction", &AlphabetPiecesScritps::NextStageClickFunction)
      .operation("NextAnimalCaller", &AlphabetPiecesScritps::NextAnimalCaller)
      .operation("GameStart", &AlphabetPiecesScritps::GameStart)
      .operation("GameStart2", &AlphabetPiecesScritps::GameStart2)
      .operation("GameStart3", &AlphabetPiecesScritps::GameStart3)
      .operation("CrapInDone", &AlphabetPiecesScritps::CrapInDone)
      .operation("CrapInDone2", &AlphabetPiecesScritps::CrapInDone2)
      .operation("CrapInDone3", &AlphabetPiecesScritps::CrapInDone3)
      .operation("CarpOutComplete", &AlphabetPiecesScritps::CarpOutComplete)
      .operation("CarpOutComplete2", &AlphabetPiecesScritps::CarpOutComplete2)
      .operation("IsAnimationCompleted", &AlphabetPiecesScritps::IsAnimationCompleted)
      .operation("AnimPlayAgainFun", &AlphabetPiecesScritps::AnimPlayAgainFun)
      .operation("AnimButtonActive", &AlphabetPiecesScritps::AnimButtonActive)
      .operation("ScaleDOwn", &AlphabetPiecesScritps::ScaleDOwn)
      .operation("DragCallerDownPiece", &AlphabetPiecesScritps::DragCallerDownPiece);
}

// ---- registration and start ----

void AlphabetPiecesScritps::awake() {
  if (!claim_single_instance(Instance, this)) return;
}

// Without a camera, controller or game state no stage begins and the board stays as the scene set
// it. `isFirstPuzzleCross` picks the way in: stage 1, or straight to the animal without the letter
// choice.
void AlphabetPiecesScritps::start() {
  engine::Object* camera = world().find_by_tag(engine::kMainCameraTag);
  if (!camera) return;
  GamePlayScritps = camera->get_component<game::GamePlayScritps>();
  if (!GamePlayScritps) return;
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  if (!state->isFirstPuzzleCross) {
    start_sequence(GameStart());
    return;
  }
  // Puzzle 1 is crossed out: the board begins with the animal.
  if (!letter_board::show(fullPiece, false)) return;
  NextAnimalCaller();
}

// Turns a stage into an index for the per-stage arrays: stage 2 gives 1. Anything outside the
// range gives -1, which flights_in_air answers with 0 and stage_closing with false.
int AlphabetPiecesScritps::stage_slot(int stage) {
  return stage >= kLetterBuilding && stage <= kAnimal ? stage - 1 : -1;
}

int AlphabetPiecesScritps::flights_in_air(int stage) const {
  const int s = stage_slot(stage);
  return s < 0 ? 0 : flights_in_air_[static_cast<std::size_t>(s)];
}

bool AlphabetPiecesScritps::stage_closing(int stage) const {
  const int s = stage_slot(stage);
  return s >= 0 && closing_[static_cast<std::size_t>(s)];
}

// ---- crab choreography ----

void AlphabetPiecesScritps::shuffle_crabs(engine::Object& holder) {
  // Deals the crabs' own places out again: the positions are gathered first, mixed, then handed
  // back in child order, so crabs at a, b, c may end at c, a, b.
  CrabPosRect.clear();
  const std::vector<engine::Object*> crabs = holder.children();
  for (engine::Object* crab : crabs) CrabPosRect.push_back(crab->anchored_position());
  Utilities::Shuffle(CrabPosRect);
  for (std::size_t i = 0; i < crabs.size(); ++i) crabs[i]->set_anchored_position(CrabPosRect[i]);
}

// Starts the crabs' walks and the sound, then moves the holder that carries them, so one tween
// brings the whole row in. False means a crab or the sound manager was missing: the holder was not
// moved and `arrived` will not be called, though crabs before the missing one may already be
// walking.
bool AlphabetPiecesScritps::walk_in(engine::Object& holder, const std::vector<Crab>& crabs,
                                    void (AlphabetPiecesScritps::*arrived)()) {
  for (const Crab& ref : crabs) {
    SelfAnimcontroller* crab = ref.get();
    if (!crab) return false;
    crab->WalkInAnim();
  }
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return false;
  sound->PlayCrapInSound();
  // The board may be gone by the time the tween ends, so the callback holds a Ref and asks it
  // again instead of capturing `this`.
  engine::Ref<AlphabetPiecesScritps> self(this);
  engine::tween_anchored_position(holder, kCrabsInPosition, kCrabWalkSeconds)
      .set_ease(engine::Ease::Linear)
      .on_complete([self, arrived] {
        if (AlphabetPiecesScritps* board = self.get()) (board->*arrived)();
      });
  return true;
}

// Mirrors walk_in towards the out position. `left` may be null, and then nothing is called once
// the holder has gone; `arrived` in walk_in has no such check and must be given.
bool AlphabetPiecesScritps::walk_out(engine::Object& holder, const std::vector<Crab>& crabs,
                                     void (AlphabetPiecesScritps::*left)()) {
  for (const Crab& ref : crabs) {
    SelfAnimcontroller* crab = ref.get();
    if (!crab) return false;
    crab->WalkOutAnim();
  }
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return false;
  sound->PlayCrapOutSound();
  engine::Ref<AlphabetPiecesScritps> self(this);
  engine::tween_anchored_position(holder, kCrabsOutPosition, kCrabWalkSeconds)
      .set_ease(engine::Ease::Linear)
      .on_complete([self, left] {
        AlphabetPiecesScritps* board = self.get();
        if (board && left) (board->*left)();
      });
  return true;
}

// ---- stage 1: building the letter ----

engine::Sequence AlphabetPiecesScritps::GameStart() {
  game::GamePlayScritps* controller = GamePlayScritps.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  // The same clip is played and measured, so the wait below lasts as long as the spoken
  // instruction; a clip with no length ends the sequence before the crabs walk.
  const Clip instructions = controller->InsturctionsClip;
  sound->PlayLatterStartSound(instructions);
  CrabPosRect.clear();
  engine::Object* holder = CrabHoldRect.get();
  if (!holder) co_return;
  holder->set_active(true);
  shuffle_crabs(*holder);
  const auto length = letter_board::seconds_of(instructions);
  if (!length) co_return;
  co_await engine::wait_seconds(*length);

  // Looked up again because the holder may have been destroyed during the wait.
  holder = CrabHoldRect.get();
  if (!holder) co_return;
  walk_in(*holder, CrapAnimSelfAnim, &AlphabetPiecesScritps::CrapInDone);
}

// Opens stage 1 once the walk is over: entry i of the crabs belongs to entry i of the colliders.
// The colliders are turned on here and not in the set-up, so that this step does not open the
// pieces while the crabs still walk. The first missing entry ends the loop, and the pieces after
// it are not switched on.
void AlphabetPiecesScritps::CrapInDone() {
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  sound->StopSound();
  for (std::size_t i = 0; i < CrapAnimSelfAnim.size(); ++i) {
    SelfAnimcontroller* crab = CrapAnimSelfAnim[i].get();
    if (!crab) return;
    crab->upExpressionFistTime();
    if (i >= FirstLatterBoxesCollider.size()) return;
    engine::BoxCollider* piece = FirstLatterBoxesCollider[i].get();
    if (!piece) return;
    piece->set_enabled(true);
  }
}

void AlphabetPiecesScritps::CarpOutComplete() {
  if (!letter_board::show(CrabHoldRect, false)) return;
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  sound->StopSound();
  hide_placed_pieces();
  // The filled outline gives way to the coloured letter.
  if (!letter_board::show(ColoredPiece, true)) return;
  // Reached only when the coloured letter was shown; otherwise the outline stays, so the board is
  // not left without a letter.
  letter_board::show(fullPiece, false);
}

void AlphabetPiecesScritps::hide_placed_pieces() {
  for (const engine::ObjectRef& slot : PlacePieces) letter_board::show(slot, false);
  PlacePieces.clear();
}

// ---- stage 2: choosing the letter ----

void AlphabetPiecesScritps::NextStageClickFunction() {
  engine::log().info(kNextCallerLine);
  if (!letter_board::show(ColoredPiece, false)) return;
  engine::Object* holder = CrabHoldRectFullLatter.get();
  if (!holder) return;
  holder->set_active(true);
  if (!letter_board::show(alphabetSmallLatter, true)) return;
  // Cleared at each set-up, so stage_closing answers false for the new round even if an earlier
  // one ended with it set.
  closing_[kLetterChoice - 1] = false;

  game::GamePlayScritps* controller = GamePlayScritps.get();
  GameManager* state = GameManager::Instance.get();
  if (!controller || !state) return;
  const auto& letters = controller->ColoredLatter;
  const int pool = static_cast<int>(letters.size());
  // `LatterClickIndux` counts letters from 1, `ColoredLatter` from 0: letter 5 is entry 4.
  const int selected = state->LatterClickIndux - 1;
  // Two decoys different from the selected letter and from each other need
  // three letters to draw from, the selected one among them; with fewer the
  // draw below could never finish.
  if (pool < kCandidateCount || selected < 0 || selected >= pool) return;

  // Drawn afresh each time, so letters of an earlier set-up never count.
  RandomInterger.clear();
  // The selected letter stands in the list during the draw, so one check keeps decoys from
  // repeating it or each other. With 4 selected and draws of 4, 9, 9, 2, the list grows to 4, 9, 2
  // and, after the erase, leaves the decoys 9 and 2.
  RandomInterger.push_back(selected);
  CrabPosRect.clear();
  int appended = 0;
  while (appended < kCandidateCount - 1) {
    const int drawn = engine::random().range_int(0, pool);
    bool seen = false;
    for (std::int32_t v : RandomInterger) seen = seen || v == drawn;
    if (seen) continue;
    RandomInterger.push_back(drawn);
    ++appended;
  }
  RandomInterger.erase(RandomInterger.begin());

  const std::vector<engine::Object*> crabs = holder->children();
  if (static_cast<int>(crabs.size()) < kCandidateCount ||
      static_cast<int>(FullLatterBoxesCollider.size()) < kCandidateCount)
    return;
  // Gives one candidate its picture and sound number and notes its crab's place, entry for entry
  // with the holder's children. A decoy's `pecice` is emptied, while the right candidate keeps the
  // one it has. A missing part returns false and the set-up ends there, before the shuffle and the
  // sequence that walks the crabs in.
  auto dress = [&](int entry, int letter, bool keep_slot) {
    engine::BoxCollider* collider = FullLatterBoxesCollider[static_cast<std::size_t>(entry)].get();
    if (!collider) return false;
    engine::Object& candidate = collider->object();
    auto* picture = candidate.get_component<engine::Image>();
    auto* drag = candidate.get_component<Drag>();
    if (!picture || !drag) return false;
    picture->sprite = letters[static_cast<std::size_t>(letter)];
    if (!keep_slot) drag->pecice = engine::ObjectRef{};
    drag->LatterSoundIndux = letter;
    CrabPosRect.push_back(crabs[static_cast<std::size_t>(entry)]->anchored_position());
    return true;
  };
  for (int i = 0; i < kCandidateCount - 1; ++i)
    if (!dress(i, RandomInterger[static_cast<std::size_t>(i)], false)) return;
  if (!dress(kRightCandidate, selected, true)) return;

  // The right letter is always dressed on the same entry, so without the shuffle its place would
  // not change from round to round.
  Utilities::Shuffle(CrabPosRect);
  for (std::size_t i = 0; i < crabs.size() && i < CrabPosRect.size(); ++i)
    crabs[i]->set_anchored_position(CrabPosRect[i]);
  start_sequence(GameStart2());
}

engine::Sequence AlphabetPiecesScritps::GameStart2() {
  // Waits a fixed delay and not a clip's length, since this sequence plays no instruction.
  co_await engine::wait_seconds(kChoiceWalkInDelay);
  engine::Object* holder = CrabHoldRectFullLatter.get();
  if (!holder) co_return;
  walk_in(*holder, CrapAnimSelfAnim2, &AlphabetPiecesScritps::CrapInDone2);
}

void AlphabetPiecesScritps::CrapInDone2() {
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  sound->StopSound();
  // Same pairing as in CrapInDone, crab i with candidate i. Decoys are switched on like the right
  // letter, so the colliders do not tell them apart.
  for (std::size_t i = 0; i < CrapAnimSelfAnim2.size(); ++i) {
    SelfAnimcontroller* crab = CrapAnimSelfAnim2[i].get();
    if (!crab) return;
    crab->upExpressionFistTime();
    if (i >= FullLatterBoxesCollider.size()) return;
    engine::BoxCollider* candidate = FullLatterBoxesCollider[i].get();
    if (!candidate) return;
    candidate->set_enabled(true);
  }
}

void AlphabetPiecesScritps::CarpOutComplete2() {
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  sound->StopSound();
  hide_placed_pieces();
  if (!letter_board::show(AlphabetWithColor, true)) return;
  if (!letter_board::show(alphabetSmallLatter, false)) return;
  letter_board::show(CrabHoldRectFullLatter, false);
}

// ---- stage 3: building the animal ----

void AlphabetPiecesScritps::NextAnimalCaller() {
  engine::log().info(kNextCallerLine);
  engine::Object* outline = AnimalPiece.get();
  if (!outline) return;
  outline->set_active(true);
  IntAnimalPiceChildCount = static_cast<std::int32_t>(outline->child_count());
  engine::Object* holder = CrabAnimalHold.get();
  if (!holder) return;
  holder->set_active(true);
  closing_[kAnimal - 1] = false;
  CrabPosRect.clear();
  // Gathered afresh, so a second set-up does not walk each crab in twice.
  CrapAnimSelfAnim3Animal.clear();
  const std::vector<engine::Object*> crabs = holder->children();
  for (engine::Object* crab : crabs) {
    // A child of the holder without a controller ends the set-up before the shuffle and before
    // GameStart3, so no crab walks in. Every child of the holder must therefore be a crab.
    auto* controller = crab->get_component<SelfAnimcontroller>();
    if (!controller) return;
    CrapAnimSelfAnim3Animal.push_back(controller);
    CrabPosRect.push_back(crab->anchored_position());
  }
  Utilities::Shuffle(CrabPosRect);
  for (std::size_t i = 0; i < crabs.size(); ++i) crabs[i]->set_anchored_position(CrabPosRect[i]);
  start_sequence(GameStart3());
}

// Follows GameStart with the second instruction clip. NextAnimalCaller has already shown the
// holder and shuffled its crabs, so only the instruction, the wait and the walk remain.
engine::Sequence AlphabetPiecesScritps::GameStart3() {
  game::GamePlayScritps* controller = GamePlayScritps.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  const Clip instructions = controller->InsturctionsClip2;
  sound->PlayLatterStartSound(instructions);
  const auto length = letter_board::seconds_of(instructions);
  if (!length) co_return;
  co_await engine::wait_seconds(*length);

  engine::Object* holder = CrabAnimalHold.get();
  if (!holder) co_return;
  walk_in(*holder, CrapAnimSelfAnim3Animal, &AlphabetPiecesScritps::CrapInDone3);
}

void AlphabetPiecesScritps::CrapInDone3() {
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  sound->StopSound();
  for (const Crab& ref : CrapAnimSelfAnim3Animal) {
    SelfAnimcontroller* crab = ref.get();
    if (!crab) return;
    crab->upExpressionFistTime();
    // A crab carries its animal piece as its second child.
    engine::Object* piece = crab->object().child(1);
    if (!piece) return;
    auto* collider = piece->get_component<engine::BoxCollider>();
    if (!collider) return;
    collider->set_enabled(true);
  }
}

// ---- the coloured letter, the animal replay and the name label ----

void AlphabetPiecesScritps::PuzzleOneLatterSound(engine::Ref<engine::Button> puzzleOnePlayBnt) {
  // Kept in a member, since IsAnimationCompleted gets no argument and must find the button it
  // switches on again.
  clickBtn = puzzleOnePlayBnt;
  engine::Button* button = clickBtn.get();
  if (!button) return;
  // Off while the letter pops and shakes, so another press cannot start a second animation over
  // the first.
  button->set_interactable(false);
  engine::Object* letter = ColoredPiece.get();
  if (!letter) return;
  engine::tween_scale(*letter, kNamePopScale, kNamePopSeconds);
  engine::Ref<AlphabetPiecesScritps> self(this);
  // The letter lies flat on the canvas, so it shakes about the axis facing the child.
  engine::shake_rotation(*letter, kNamePopSeconds, {0, 0, kNameShakeStrength}, kNameShakeVibrato, 0, true)
      .on_complete([self] {
        if (AlphabetPiecesScritps* board = self.get()) board->IsAnimationCompleted();
      });
}

void AlphabetPiecesScritps::IsAnimationCompleted() {
  engine::Object* letter = ColoredPiece.get();
  if (!letter) return;
  engine::tween_scale(*letter, 1.0f, kNameBackSeconds);
  engine::Button* button = clickBtn.get();
  if (!button) return;
  button->set_interactable(true);
}

void AlphabetPiecesScritps::AnimPlayAgainFun() {
  game::GamePlayScritps* controller = GamePlayScritps.get();
  if (!controller) return;
  if (!letter_board::show(controller->AnimalAnimPlayButton, false)) return;
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  const Clip voice = letter_board::entry_of(controller->AnimalAninSound, state->LatterClickIndux - 1);
  // The voice is optional: without one the animation is still replayed.
  if (voice.get()) {
    SoundManager* sound = SoundManager::Instance.get();
    if (!sound) return;
    sound->PlayerObjectNameSound(voice);
  }
  // Without an animated animal there is nothing to replay, and the button stays away.
  engine::Object* animal = AnimalAnim.get();
  if (!animal) return;
  auto* machine = animal->get_component<engine::AnimationStateMachine>();
  if (!machine) return;
  // Reset before the length is read, so that the delay comes from the state the replay begins
  // with. If that state lasts 2.5 s, the button is due back 2.5 s later.
  machine->reset();
  invoke("AnimButtonActive", static_cast<float>(machine->current_state_length()));
}

void AlphabetPiecesScritps::AnimButtonActive() {
  game::GamePlayScritps* controller = GamePlayScritps.get();
  if (!controller) return;
  letter_board::show(controller->AnimalAnimPlayButton, true);
}

void AlphabetPiecesScritps::ScaleDOwn() {
  engine::Object* label = Lattername.get();
  if (!label) return;
  // The label holds its size for 0.7 s, then takes 0.2 s to reach 1, so it is back after 0.9 s.
  engine::tween_scale(*label, 1.0f, kLabelBackSeconds).set_delay(kLabelBackDelay);
}

}  // namespace game
