/*
 * Runs puzzles 3 and 4 on one board. At start it caches the controller from the camera and picks
 * an opening: crabs walking in for puzzle 3, or water drawn aside for puzzle 4. Drag handlers
 * report a good drop to DragCallerPiece, which raises the controller's LatterPiecePutCount and
 * starts a flight; the landing that finds the count full starts the puzzle's close, which names
 * the pictures, saves progress and shows a button. Sequences look their handles up again after a
 * wait and end when one they need is missing.
 */
#include "game/picture_puzzles/alphabet_drag_pieces_scritps.h"

#include "game/state/single_instance.h"

#include <cstddef>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/media/media_waits.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/sequence/authored_tween.h"
#include "engine/sequence/tween.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/characters/self_animcontroller.h"
#include "game/picture_puzzles/puzzle_three_four_game_play.h"
#include "game/state/game_manager.h"
#include "game/state/progress.h"
#include "game/state/utilities.h"

namespace game {

namespace {

// Places grow while they are named, and pictures of puzzle 4 sink a little.
constexpr float kNamedScale = 1.4f;
constexpr float kGrowSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kDip = 40;
// Equal to kShrinkSeconds, so one picture is back at its own size just as the next begins to grow.
constexpr float kAfterNameSeconds = 0.2f;
constexpr float kBeforeNamingPuzzle4 = 0.5f;
constexpr float kParticle1Seconds = 2.1f;

void show(engine::Object* o, bool on) {
  if (o) o->set_active(on);
}

// A step a picture moves from `from` toward `to`, ending exactly on it.
engine::Vec2 move_towards(engine::Vec2 from, engine::Vec2 to, float max_step) {
  const engine::Vec2 d = to - from;
  const float length = d.length();
  // The last step returns the target itself and not a sum, so MoveOverSpeed can test for arrival
  // with ==. From (0, 0) to (30, 40) with a step of 10 the distance is 50 and the result is (6,
  // 8); a distance of 0 is caught before the division.
  if (length <= max_step || length == 0) return to;
  return from + d * (max_step / length);
}

}  // namespace

void AlphabetDragPiecesScritps::describe(engine::TypeBuilder<AlphabetDragPiecesScritps>& t) {
  t.field("AlphbetPiece", &AlphabetDragPiecesScritps::AlphbetPiece)
      .field("AlphbetPiece1", &AlphabetDragPiecesScritps::AlphbetPiece1)
      .field("CrabHoldRect", &AlphabetDragPiecesScritps::CrabHoldRect)
      .field("CrapAnimSelfAnim", &AlphabetDragPiecesScritps::CrapAnimSelfAnim)
      .field("FirstLatterBoxesCollider", &AlphabetDragPiecesScritps::FirstLatterBoxesCollider)
      .field("PicturePlace", &AlphabetDragPiecesScritps::PicturePlace)
      .field("PicturePlacedNameAudio", &AlphabetDragPiecesScritps::PicturePlacedNameAudio)
      .field("PiecePlaceTransform", &AlphabetDragPiecesScritps::PiecePlaceTransform)
      .field("PiecePlaceAudio", &AlphabetDragPiecesScritps::PiecePlaceAudio)
      .field("DragPieceHoldWaterLayer", &AlphabetDragPiecesScritps::DragPieceHoldWaterLayer)
      .field("WaterAnimBottom", &AlphabetDragPiecesScritps::WaterAnimBottom);
  t.operation("GameStart", &AlphabetDragPiecesScritps::GameStart)
      .operation("GameStart2", &AlphabetDragPiecesScritps::GameStart2)
      .operation("NextStageClickFunction", &AlphabetDragPiecesScritps::NextStageClickFunction)
      .operation("CrapInDone", &AlphabetDragPiecesScritps::CrapInDone)
      .operation("CarpOutComplete", &AlphabetDragPiecesScritps::CarpOutComplete)
      .operation("NextAnimalCaller1", &AlphabetDragPiecesScritps::NextAnimalCaller1)
      .operation("NextAnimalCaller", &AlphabetDragPiecesScritps::NextAnimalCaller)
      .operation("DragCallerDownPiece", &AlphabetDragPiecesScritps::DragCallerDownPiece);
}

void AlphabetDragPiecesScritps::awake() {
  if (!claim_single_instance(Instance, this)) return;
}

// The openings, drops and closes rely on the controller found here and give up without it, so this
// has to run first. With puzzle 3 already crossed the board opens straight on puzzle 4.
void AlphabetDragPiecesScritps::start() {
  engine::Object* camera = world().find_by_tag(engine::kMainCameraTag);
  if (!camera) return;
  puzzleThreeFourGamePlay = camera->get_component<PuzzleThreeFourGamePlay>();
  if (!puzzleThreeFourGamePlay) return;
  GameManager* state = GameManager::Instance.get();
  if (!state) return;
  if (state->isThirdPuzzleCross) {
    NextStageClickFunction();
    return;
  }
  start_sequence(GameStart());
}

// ---- puzzle 3's opening ----

engine::Sequence AlphabetDragPiecesScritps::GameStart() {
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  const Clip introduction = controller->puzzle3Introduction;
  sound->PlayLatterStartSound(introduction);

  // The crabs swap places among their own spots: the positions are collected, shuffled and dealt
  // back, so spots 1, 2, 3 may go out as 3, 1, 2. They are relative to the holder, so they stay
  // valid as it moves.
  CrabPosRect.clear();
  engine::Object* holder = CrabHoldRect.get();
  if (!holder) co_return;
  holder->set_active(true);
  const std::vector<engine::Object*> crabs = holder->children();
  for (engine::Object* crab : crabs) CrabPosRect.push_back(crab->anchored_position());
  Utilities::Shuffle(CrabPosRect);
  for (std::size_t k = 0; k < crabs.size(); ++k) crabs[k]->set_anchored_position(CrabPosRect[k]);

  co_await engine::wait_clip(introduction.get());

  for (const Crab& ref : CrapAnimSelfAnim) {
    SelfAnimcontroller* crab = ref.get();
    if (!crab) co_return;
    crab->WalkInAnim();
  }
  sound = SoundManager::Instance.get();
  if (!sound) co_return;
  sound->PlayCrapInSound();

  holder = CrabHoldRect.get();
  if (!holder) co_return;
  engine::Ref<AlphabetDragPiecesScritps> self(this);
  engine::tween_anchored_position(*holder, kCrabsInPosition, kCrabWalkSeconds)
      .set_ease(engine::Ease::Linear)
      .on_complete([self] {
        if (AlphabetDragPiecesScritps* board = self.get()) board->CrapInDone();
      });
}

// Runs when the holder has arrived. Crab i and collider i belong together, and the colliders are
// enabled here so that the boxes wait for the end of the walk. With fewer colliders than crabs the
// loop ends at the first crab without one, after it has reacted.
void AlphabetDragPiecesScritps::CrapInDone() {
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  sound->StopSound();
  for (std::size_t i = 0; i < CrapAnimSelfAnim.size(); ++i) {
    SelfAnimcontroller* crab = CrapAnimSelfAnim[i].get();
    if (!crab) return;
    crab->upExpressionFistTime();
    if (i >= FirstLatterBoxesCollider.size()) return;
    engine::BoxCollider* collider = FirstLatterBoxesCollider[i].get();
    if (!collider) return;
    collider->set_enabled(true);
  }
}

void AlphabetDragPiecesScritps::CarpOutComplete() {
  engine::Object* holder = CrabHoldRect.get();
  if (!holder) return;
  holder->set_active(false);
  if (SoundManager* sound = SoundManager::Instance.get()) sound->StopSound();
}

// ---- puzzle 4's opening ----

void AlphabetDragPiecesScritps::NextStageClickFunction() {
  // Reached from start() when puzzle 3 is already crossed, and also registered as an operation
  // that can be called by name.
  engine::log().info("nextCaller");
  engine::Object* group3 = AlphbetPiece.get();
  engine::Object* group4 = AlphbetPiece1.get();
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  if (!group3) return;
  group3->set_active(false);
  if (!group4) return;
  group4->set_active(true);
  if (!controller) return;
  engine::Object* background = controller->SecondBg.get();
  if (!background) return;
  background->set_active(true);
  engine::Object* water = DragPieceHoldWaterLayer.get();
  if (!water) return;
  engine::AuthoredTween::play_all(water);
  engine::Object* bottom = WaterAnimBottom.get();
  if (!bottom) return;
  engine::AuthoredTween::play_all(bottom);
  CrabPosRect.clear();
  start_sequence(GameStart2());
}

engine::Sequence AlphabetDragPiecesScritps::GameStart2() {
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) co_return;
  const Clip introduction = controller->puzzle4Introduction;
  sound->PlayLatterStartSound(introduction);
  co_await engine::wait_clip(introduction.get());

  engine::Object* water = DragPieceHoldWaterLayer.get();
  if (!water) co_return;
  // The authored tweens are paused so they do not pull against the tweens on local y that follow;
  // they are started again once the water is back.
  engine::AuthoredTween::pause_all(water);
  engine::Object* bottom = WaterAnimBottom.get();
  if (!bottom) co_return;
  engine::AuthoredTween::pause_all(bottom);
  engine::tween_local_y(*water, kWaterAsideY, kWaterMoveSeconds).set_ease(engine::Ease::Linear);
  co_await engine::wait_seconds(kWaterMoveSeconds);

  // The places come up while the water is aside. It is the parent that gets activated, since each
  // place sits in a group whose first child close_puzzle4 moves.
  for (const engine::ObjectRef& ref : PiecePlaceTransform) {
    engine::Object* place = ref.get();
    if (!place || !place->parent()) co_return;
    place->parent()->set_active(true);
  }
  water = DragPieceHoldWaterLayer.get();
  if (!water) co_return;
  engine::tween_local_y(*water, kWaterBackY, kWaterMoveSeconds).set_ease(engine::Ease::Linear);
  bottom = WaterAnimBottom.get();
  if (!bottom) co_return;
  engine::tween_local_y(*bottom, kWaterBackY, kWaterMoveSeconds).set_ease(engine::Ease::Linear);
  co_await engine::wait_seconds(kWaterMoveSeconds);

  water = DragPieceHoldWaterLayer.get();
  bottom = WaterAnimBottom.get();
  if (!water || !bottom) co_return;
  // Child order is part of the layout: child 0 of the water is the cover taken away here, child 1
  // is shown at the end, and child 0 of the bottom layer is the weeds. Child 1 may be missing
  // without any effect on the rest.
  engine::Object* cover = water->child(0);
  if (!cover) co_return;
  cover->set_active(false);
  engine::Object* weeds = bottom->child(0);
  if (!weeds) co_return;
  weeds->set_active(true);
  engine::AuthoredTween::play_all(water);
  engine::AuthoredTween::play_all(bottom);
  show(water->child(1), true);
}

// ---- stage buttons ----

void AlphabetDragPiecesScritps::NextAnimalCaller1() {
  // When puzzle 4 is already crossed the usual button is passed over and nextStageButton2 is
  // shown, the same one that follows puzzle 4.
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  GameManager* state = GameManager::Instance.get();
  if (!controller || !state) return;
  show((state->isFouthPuzzleCross ? controller->nextStageButton2 : controller->nextStageButton).get(), true);
}

void AlphabetDragPiecesScritps::NextAnimalCaller() {
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  if (!controller) return;
  show(controller->nextStageButton2.get(), true);
}

// ---- the drag handlers' reports ----

void AlphabetDragPiecesScritps::DragCallerDownPiece(int stage) {
  if (stage < 1 || stage > 3) return;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayPickItemSound();
}

// A miss in puzzle 3 needs the crab that was carrying the picture, and without it the sound is
// skipped too. In puzzle 4 the crab argument is not looked at.
void AlphabetDragPiecesScritps::DragCallerNotPlacePiece(int stage, Crab selfAnimcontroller) {
  if (stage == kPuzzle3Stage) {
    SelfAnimcontroller* crab = selfAnimcontroller.get();
    if (!crab) return;
    crab->LatterGiven();
  } else if (stage != kPuzzle4Stage) {
    return;
  }
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayItemWrongPlaceSound();
}

void AlphabetDragPiecesScritps::DragCallerPiece(engine::ObjectRef PiecePos, engine::ObjectRef TargetPos, int stage,
                                                Crab selfAnimcontroller, engine::ObjectRef DarPieces) {
  if (stage != kPuzzle3Stage && stage != kPuzzle4Stage) return;
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  if (!controller) return;
  // Counted at the drop, before the picture has flown to its place. With four places the count is
  // 4 while the last picture is still in the air.
  ++controller->LatterPiecePutCount;
  start_sequence(MoveOverSpeed(PiecePos, TargetPos, kFlightSpeed, selfAnimcontroller, stage, DarPieces));
}

// ---- flight, landing and the puzzles' close ----

engine::Sequence AlphabetDragPiecesScritps::MoveOverSpeed(engine::ObjectRef PiecePos, engine::ObjectRef end,
                                                          float speed, Crab selfAnimcontroller, int stage,
                                                          engine::ObjectRef NextPiece) {
  engine::Object* place = end.get();
  if (!place) co_return;
  // The target is read once, so the flight heads for one fixed spot even if the place moves.
  const engine::Vec2 landing = place->anchored_position();
  for (;;) {
    engine::Object* picture = PiecePos.get();
    place = end.get();
    if (!picture || !place) co_return;
    if (picture->anchored_position() == landing) break;
    // Scaled by the frame time, so the flight does not depend on the frame rate: a speed of 1000
    // and a frame of 0.02 seconds give a step of 20.
    const float step = speed * world().time().delta;
    picture->set_anchored_position(move_towards(picture->anchored_position(), landing, step));
    // The size changes by the same step, but the loop ends on position alone. A size not yet
    // reached does not matter, since the picture is hidden right after landing.
    picture->set_size_delta(move_towards(picture->size_delta(), place->size_delta(), step));
    co_await engine::end_of_frame();
  }

  engine::Object* dark = NextPiece.get();
  engine::Object* picture = PiecePos.get();
  if (!dark || !picture) co_return;
  // The flown picture and its dark counterpart go and the place's own image comes on within one
  // frame, so the swap is not seen.
  dark->set_active(false);
  picture->set_active(false);
  engine::Image* image = place->get_component<engine::Image>();
  if (!image) co_return;
  image->set_enabled(true);

  Clip celebration;
  if (!play_celebration(celebration)) co_return;
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  if (!controller) co_return;

  if (stage == kPuzzle3Stage) {
    if (controller->LatterPiecePutCount != static_cast<int>(PicturePlace.size())) {
      if (SelfAnimcontroller* crab = selfAnimcontroller.get()) crab->Incircle();
      co_return;
    }
    // The count stays at the number of places until the close is over, so
    // a picture still in the air would find the puzzle complete too: the
    // close runs for the first landing only.
    if (puzzle3_closing_) co_return;
    puzzle3_closing_ = true;
    start_sequence(close_puzzle3(celebration));
    co_return;
  }

  // Here the count is checked after the clip, so drops made meanwhile are included. The first
  // landing that finds it full sets it to 0, and a second one then finds 0 and stops, which keeps
  // the close from running twice.
  co_await engine::wait_clip(celebration.get());
  controller = puzzleThreeFourGamePlay.get();
  if (!controller) co_return;
  if (controller->LatterPiecePutCount != static_cast<int>(PiecePlaceTransform.size())) co_return;
  controller->LatterPiecePutCount = 0;
  start_sequence(close_puzzle4());
}

// Plays a clip drawn at random and hands it back through chosen, so the caller can wait for the
// one that is playing. It gives false, with chosen left as it was, when the controller or the
// sound manager is missing or the pool is empty; the landing then ends there.
bool AlphabetDragPiecesScritps::play_celebration(Clip& chosen) {
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!controller || !sound) return false;
  const auto& clips = controller->LatterPutCelebrationSound;
  if (clips.empty()) return false;
  chosen = clips[static_cast<std::size_t>(engine::random().range_int(0, static_cast<int>(clips.size())))];
  sound->PlayCelebrationSound(chosen);
  return true;
}

engine::Sequence AlphabetDragPiecesScritps::close_puzzle3(Clip celebration) {
  for (const Crab& ref : CrapAnimSelfAnim) {
    SelfAnimcontroller* crab = ref.get();
    if (!crab) co_return;
    crab->Incircle();
  }
  co_await engine::wait_clip(celebration.get());

  for (const Crab& ref : CrapAnimSelfAnim) {
    SelfAnimcontroller* crab = ref.get();
    if (!crab) co_return;
    crab->WalkOutAnim();
  }
  SoundManager* sound = SoundManager::Instance.get();
  engine::Object* holder = CrabHoldRect.get();
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  if (!sound) co_return;
  sound->PlayCrapOutSound();
  if (!holder) co_return;
  engine::Ref<AlphabetDragPiecesScritps> self(this);
  // The crabs leave while the particle shows: the tween is not awaited, and CarpOutComplete hides
  // the holder when it ends.
  engine::tween_anchored_position(*holder, kCrabsOutPosition, kCrabWalkSeconds)
      .set_ease(engine::Ease::Linear)
      .on_complete([self] {
        if (AlphabetDragPiecesScritps* board = self.get()) board->CarpOutComplete();
      });
  if (!controller || !controller->Particle1.get()) co_return;
  controller->Particle1.get()->set_active(true);
  co_await engine::wait_seconds(kParticle1Seconds);

  controller = puzzleThreeFourGamePlay.get();
  if (!controller || !controller->Particle1.get()) co_return;
  controller->Particle1.get()->set_active(false);
  // Names the pictures one by one: each grows, is spoken and shrinks before the next.
  // PicturePlacedNameAudio must have an entry for each place, because running out ends the close
  // before the progress is saved.
  for (std::size_t i = 0; i < PicturePlace.size(); ++i) {
    engine::Object* place = PicturePlace[i].get();
    if (!place) co_return;
    engine::tween_scale(*place, kNamedScale, kGrowSeconds);
    if (i >= PicturePlacedNameAudio.size()) co_return;
    const Clip name = PicturePlacedNameAudio[i];
    sound = SoundManager::Instance.get();
    if (!sound) co_return;
    sound->PlayerObjectNameSound(name);
    co_await engine::wait_clip(name.get());
    place = PicturePlace[i].get();
    if (!place) co_return;
    engine::tween_scale(*place, 1.0f, kShrinkSeconds);
    co_await engine::wait_seconds(kAfterNameSeconds);
  }
  co_await engine::wait_seconds(kAfterNameSeconds);

  controller = puzzleThreeFourGamePlay.get();
  if (!controller) co_return;
  // Puzzle 4 uses the same counter, so it has to start from 0; the button comes last, after the
  // progress is stored.
  controller->LatterPiecePutCount = 0;
  save_progress(3);
  NextAnimalCaller1();
}

engine::Sequence AlphabetDragPiecesScritps::close_puzzle4() {
  for (std::size_t j = 0; j < PiecePlaceTransform.size(); ++j) {
    engine::Object* place = PiecePlaceTransform[j].get();
    if (!place || !place->parent() || j >= PiecePlaceAudio.size()) co_return;
    // The object that sinks: the first child of the place's group.
    engine::ObjectRef base = place->parent()->child(0);
    engine::tween_scale(*place, kNamedScale, kGrowSeconds);
    engine::Object* b = base.get();
    // Moves are relative: a y of 100 sinks to 60 and the rise below adds the 40 again. The rise
    // starts from wherever the object is then, so the name has to last at least kGrowSeconds for
    // it to return to 100.
    engine::tween_anchored_position(*b, b->anchored_position() - engine::Vec2{0, kDip}, kGrowSeconds)
        .set_ease(engine::Ease::Linear);
    const Clip name = PiecePlaceAudio[j];
    SoundManager* sound = SoundManager::Instance.get();
    if (!sound) co_return;
    sound->PlayerObjectNameSound(name);
    co_await engine::wait_clip(name.get());
    place = PiecePlaceTransform[j].get();
    b = base.get();
    if (!place || !b) co_return;
    engine::tween_anchored_position(*b, b->anchored_position() + engine::Vec2{0, kDip}, kShrinkSeconds)
        .set_ease(engine::Ease::Linear);
    engine::tween_scale(*place, 1.0f, kShrinkSeconds);
    co_await engine::wait_seconds(kAfterNameSeconds);
  }
  co_await engine::wait_seconds(kBeforeNamingPuzzle4);

  SoundManager* sound = SoundManager::Instance.get();
  PuzzleThreeFourGamePlay* controller = puzzleThreeFourGamePlay.get();
  if (!sound || !controller) co_return;
  sound->PlayGreatYouDidSound();
  controller->LatterPiecePutCount = 0;
  engine::Object* particle = controller->particle2.get();
  if (!particle) co_return;
  particle->set_active(true);
  // A 4 second clip keeps the particle up for 2 seconds. With no clip the wait is 0 and the close
  // still goes on to save.
  const engine::AudioClip* praise = sound->GreatYouDidItSound.get();
  co_await engine::wait_seconds(praise ? static_cast<float>(praise->length() / 2) : 0.0f);

  controller = puzzleThreeFourGamePlay.get();
  if (!controller || !controller->particle2.get()) co_return;
  controller->particle2.get()->set_active(false);
  save_progress(4);
  NextAnimalCaller();
}

// The value stored is the puzzle number itself, 3 or 4, under a key made from that number and the
// chosen letter. Without a game state or engine nothing is written.
void AlphabetDragPiecesScritps::save_progress(int puzzle) {
  GameManager* state = GameManager::Instance.get();
  engine::Engine* e = engine::Engine::current();
  if (!state || !e) return;
  e->prefs().set_int(progress_key(puzzle, state->LatterClickIndux), puzzle);
}

}  // namespace game
