/*
 * Runs the picture board through puzzles 3 and 4: the opening of each, the flight of a dropped
 * picture to its place, and the closing scene that names the pictures, saves progress and offers
 * the next stage. Work that takes time is written as sequences, which look their objects up again
 * after a wait and end early if one is gone. The drag reports feed letter_piece_put_count in the
 * scene controller, and a landing compares that count with the number of places to decide whether
 * to start the close. Both puzzles share the count, so it has to be back at zero before the next
 * one begins.
 */
#include "game/picture_puzzles/picture_board.h"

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
#include "game/audio/spoken_language.h"
#include "game/characters/crab_expressions.h"
#include "game/grown_ups/goodbye.h"
#include "game/picture_puzzles/picture_puzzle_scene.h"
#include "game/puzzle_boards/board_parts.h"
#include "game/rewards/reward_card.h"
#include "game/state/game_state.h"
#include "game/state/play_diary.h"
#include "game/state/progress.h"
#include "game/state/utilities.h"

namespace game {

namespace {

// Places grow while they are named, and pictures of puzzle 4 sink a little.
constexpr float kNamedScale = 1.4f;
constexpr float kGrowSeconds = 0.5f;
// Equal to kAfterNameSeconds, so a place is back to normal size just as the next one starts to
// grow.
constexpr float kShrinkSeconds = 0.2f;
constexpr float kDip = 40;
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
  // Returning the target itself, not a computed point near it, lets move_over_speed end its loop
  // on an exact comparison. From (0, 0) toward (30, 40) the length is 50, so a step of 10 gives
  // (6, 8), and a step of 50 or more gives (30, 40).
  if (length <= max_step || length == 0) return to;
  return from + d * (max_step / length);
}

}  // namespace

// Registered names are separate strings, and several are spelled differently from their members,
// so renaming a member does not change the name it is registered under.
void PictureBoard::describe(engine::TypeBuilder<PictureBoard>& t) {
  t.field("AlphbetPiece", &PictureBoard::alphabet_piece)
      .field("AlphbetPiece1", &PictureBoard::alphabet_piece_1)
      .field("CrabHoldRect", &PictureBoard::crab_hold_rect)
      .field("CrapAnimSelfAnim", &PictureBoard::carrier_crabs)
      .field("FirstLatterBoxesCollider", &PictureBoard::first_letter_boxes_collider)
      .field("PicturePlace", &PictureBoard::picture_place)
      .field("PicturePlacedNameAudio", &PictureBoard::picture_placed_name_audio)
      .field("PiecePlaceTransform", &PictureBoard::piece_place_transform)
      .field("PiecePlaceAudio", &PictureBoard::piece_place_audio)
      .field("DragPieceHoldWaterLayer", &PictureBoard::drag_piece_hold_water_layer)
      .field("WaterAnimBottom", &PictureBoard::water_anim_bottom);
  t.operation("GameStart", &PictureBoard::game_start)
      .operation("GameStart2", &PictureBoard::game_start_2)
      .operation("NextStageClickFunction", &PictureBoard::next_stage_click_function)
      .operation("CrapInDone", &PictureBoard::crab_in_done)
      .operation("CarpOutComplete", &PictureBoard::crab_out_complete)
      .operation("NextAnimalCaller1", &PictureBoard::next_animal_caller_1)
      .operation("NextAnimalCaller", &PictureBoard::next_animal_caller)
      .operation("DragCallerDownPiece", &PictureBoard::drag_caller_down_piece);
}

// Chooses the opening: with is_third_puzzle_cross set, puzzle 3 is skipped and the board goes
// straight to puzzle 4. The scene is looked up first because both openings read it.
void PictureBoard::start() {
  puzzle_scene = board_parts::scene_of<PicturePuzzleScene>(world());
  if (!puzzle_scene) return;
  GameState* state = GameState::instance.get();
  if (!state) return;
  if (state->is_third_puzzle_cross) {
    next_stage_click_function();
    return;
  }
  start_sequence(game_start());
}

// ---- puzzle 3's opening ----

engine::Sequence PictureBoard::game_start() {
  const auto introduction = board_parts::say(puzzle_scene, &PicturePuzzleScene::puzzle_3_introduction,
                                             &PicturePuzzleScene::puzzle_3_introduction_arabic);
  if (!introduction) co_return;
  if (!board_parts::open_holder(crab_hold_rect, crab_pos_rect)) co_return;

  // The crabs set off after the introduction has been heard, and crab_in_done is handed to the
  // walk as its follow-up step.
  co_await engine::wait_clip(introduction->get());
  board_parts::walk_in(carrier_crabs, crab_hold_rect, board_parts::later(*this, &PictureBoard::crab_in_done));
}

void PictureBoard::crab_in_done() { board_parts::carriers_arrived(carrier_crabs, first_letter_boxes_collider); }

// Follow-up step that close_puzzle_3 hands to walk_out, which is why it hides the holder that the
// crabs came in with.
void PictureBoard::crab_out_complete() {
  engine::Object* holder = crab_hold_rect.get();
  if (!holder) return;
  holder->set_active(false);
  if (SoundManager* sound = SoundManager::instance.get()) sound->stop_sound();
}

// ---- puzzle 4's opening ----

void PictureBoard::next_stage_click_function() {
  // Swaps puzzle 3's group for puzzle 4's and sets the water moving before the introduction
  // starts. The checks sit between the steps, so a missing object stops the switch at that point
  // and keeps what was already done. The opening sequence starts when everything was found.
  engine::log().info("nextCaller");
  engine::Object* group3 = alphabet_piece.get();
  engine::Object* group4 = alphabet_piece_1.get();
  PicturePuzzleScene* controller = puzzle_scene.get();
  if (!group3) return;
  group3->set_active(false);
  if (!group4) return;
  group4->set_active(true);
  if (!controller) return;
  engine::Object* background = controller->second_bg.get();
  if (!background) return;
  background->set_active(true);
  engine::Object* water = drag_piece_hold_water_layer.get();
  if (!water) return;
  engine::AuthoredTween::play_all(water);
  engine::Object* bottom = water_anim_bottom.get();
  if (!bottom) return;
  engine::AuthoredTween::play_all(bottom);
  crab_pos_rect.clear();
  start_sequence(game_start_2());
}

engine::Sequence PictureBoard::game_start_2() {
  const auto introduction = board_parts::say(puzzle_scene, &PicturePuzzleScene::puzzle_4_introduction,
                                             &PicturePuzzleScene::puzzle_4_introduction_arabic);
  if (!introduction) co_return;
  // The water keeps playing its authored animation, started by next_stage_click_function, while
  // the introduction is spoken.
  co_await engine::wait_clip(introduction->get());

  engine::Object* water = drag_piece_hold_water_layer.get();
  if (!water) co_return;
  // Both layers are paused before they are slid, so the authored animation and the slide do not
  // run on the same object together. They resume at the end of this sequence.
  engine::AuthoredTween::pause_all(water);
  engine::Object* bottom = water_anim_bottom.get();
  if (!bottom) co_return;
  engine::AuthoredTween::pause_all(bottom);
  engine::tween_local_y(*water, kWaterAsideY, kWaterMoveSeconds).set_ease(engine::Ease::Linear);
  co_await engine::wait_seconds(kWaterMoveSeconds);

  // The groups holding the places are switched on while the water is aside, so they are there when
  // it comes back over them.
  for (const engine::ObjectRef& ref : piece_place_transform) {
    engine::Object* place = ref.get();
    if (!place || !place->parent()) co_return;
    place->parent()->set_active(true);
  }
  // Fetched again because the layer may have been destroyed during the wait; the earlier pointer
  // must not be reused.
  water = drag_piece_hold_water_layer.get();
  if (!water) co_return;
  engine::tween_local_y(*water, kWaterBackY, kWaterMoveSeconds).set_ease(engine::Ease::Linear);
  bottom = water_anim_bottom.get();
  if (!bottom) co_return;
  engine::tween_local_y(*bottom, kWaterBackY, kWaterMoveSeconds).set_ease(engine::Ease::Linear);
  co_await engine::wait_seconds(kWaterMoveSeconds);

  water = drag_piece_hold_water_layer.get();
  bottom = water_anim_bottom.get();
  if (!water || !bottom) co_return;
  // Child order matters here: the water layer's first child is hidden and its second is shown,
  // while the bottom layer's first child is shown. The second water child is optional, but a
  // missing first child ends the opening before the animations resume.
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

void PictureBoard::next_animal_caller_1() {
  // Last step but one of puzzle 3. If puzzle 4 is still to come, the first button appears and
  // there is no reward yet; otherwise the second button and the reward card appear together.
  PicturePuzzleScene* controller = puzzle_scene.get();
  GameState* state = GameState::instance.get();
  if (!controller || !state) return;
  show((state->is_fourth_puzzle_cross ? controller->next_stage_button_2 : controller->next_stage_button).get(), true);
  // Puzzle 4 crossed out: puzzle 3 was the letter's last.
  if (state->is_fourth_puzzle_cross) show_reward(state->selected_letter);
}

// Puzzle 4's counterpart to next_animal_caller_1: it always ends the letter, so it needs no check
// of the crossed-out flags.
void PictureBoard::next_animal_caller() {
  PicturePuzzleScene* controller = puzzle_scene.get();
  if (!controller) return;
  show(controller->next_stage_button_2.get(), true);
  if (GameState* state = GameState::instance.get()) show_reward(state->selected_letter);
}

// The letter is noted as finished before the card is looked up, so that record does not depend on
// a card being present.
void PictureBoard::show_reward(int ordinal) {
  note_letter_finished(ordinal);
  if (RewardCard* card = RewardCard::instance.get()) card->show(ordinal);
}

// ---- the drag handlers' reports ----

void PictureBoard::drag_caller_down_piece(int stage) {
  if (stage < 1 || stage > 3) return;
  if (SoundManager* sound = SoundManager::instance.get()) sound->play_pick_item_sound();
}

// In puzzle 3 the crab reacts before the sound plays, and without a crab there is no sound either.
// Puzzle 4 has no crab and goes straight to the sound.
void PictureBoard::drag_caller_not_place_piece(int stage, Crab crab_expressions) {
  if (stage == kPuzzle3Stage) {
    CrabExpressions* crab = crab_expressions.get();
    if (!crab) return;
    crab->letter_given();
  } else if (stage != kPuzzle4Stage) {
    return;
  }
  if (SoundManager* sound = SoundManager::instance.get()) sound->play_item_wrong_place_sound();
}

void PictureBoard::drag_caller_piece(engine::ObjectRef PiecePos, engine::ObjectRef TargetPos, int stage,
                                     Crab crab_expressions, engine::ObjectRef DarPieces) {
  if (stage != kPuzzle3Stage && stage != kPuzzle4Stage) return;
  PicturePuzzleScene* controller = puzzle_scene.get();
  if (!controller) return;
  // Counted at the drop, not at the landing. With five places the count reaches 5 when the fifth
  // picture is let go, even if the fourth is still flying.
  ++controller->letter_piece_put_count;
  start_sequence(move_over_speed(PiecePos, TargetPos, kFlightSpeed, crab_expressions, stage, DarPieces));
}

// ---- flight, landing and the puzzles' close ----

engine::Sequence PictureBoard::move_over_speed(engine::ObjectRef PiecePos, engine::ObjectRef end, float speed,
                                               Crab crab_expressions, int stage, engine::ObjectRef NextPiece) {
  engine::Object* place = end.get();
  if (!place) co_return;
  // Read once, so the picture flies to where the place stood at the start, even if the place moves
  // later.
  const engine::Vec2 landing = place->anchored_position();
  for (;;) {
    engine::Object* picture = PiecePos.get();
    place = end.get();
    if (!picture || !place) co_return;
    // Exact equality is enough because move_towards returns the target itself on the last step.
    if (picture->anchored_position() == landing) break;
    // Scaled by frame time to keep the speed steady: a speed of 1000 and a frame of 0.02 seconds
    // give a step of 20.
    const float step = speed * world().time().delta;
    picture->set_anchored_position(move_towards(picture->anchored_position(), landing, step));
    // The size changes by the same step, but the loop ends on position alone, so the size may not
    // have arrived. That does not show, because the picture is hidden on landing.
    picture->set_size_delta(move_towards(picture->size_delta(), place->size_delta(), step));
    co_await engine::end_of_frame();
  }

  engine::Object* dark = NextPiece.get();
  engine::Object* picture = PiecePos.get();
  if (!dark || !picture) co_return;
  // The landed picture is not kept: it and the dark piece are hidden, and the place's own image is
  // turned on instead.
  dark->set_active(false);
  picture->set_active(false);
  engine::Image* image = place->get_component<engine::Image>();
  if (!image) co_return;
  image->set_enabled(true);

  Clip celebration;
  if (!play_celebration(celebration)) co_return;
  PicturePuzzleScene* controller = puzzle_scene.get();
  if (!controller) co_return;

  if (stage == kPuzzle3Stage) {
    // Pictures are still to be dropped, so just the crab that carried this one celebrates. In the
    // close, all carriers do.
    if (controller->letter_piece_put_count != static_cast<int>(picture_place.size())) {
      if (CrabExpressions* crab = crab_expressions.get()) crab->in_circle();
      co_return;
    }
    // The count stays at the number of places until the close is over, so
    // a picture still in the air would find the puzzle complete too: the
    // close runs for the first landing only.
    if (puzzle_3_closing_) co_return;
    puzzle_3_closing_ = true;
    start_sequence(close_puzzle_3(celebration));
    co_return;
  }

  // Puzzle 4 checks the count after the celebration and clears it at once, which keeps the close
  // from starting twice. If the last two of four pictures are both waiting here with the count at
  // 4, the first to wake sets it to 0, and the second reads 0 and stops.
  co_await engine::wait_clip(celebration.get());
  controller = puzzle_scene.get();
  if (!controller) co_return;
  if (controller->letter_piece_put_count != static_cast<int>(piece_place_transform.size())) co_return;
  controller->letter_piece_put_count = 0;
  start_sequence(close_puzzle_4());
}

bool PictureBoard::play_celebration(Clip& chosen) {
  PicturePuzzleScene* controller = puzzle_scene.get();
  SoundManager* sound = SoundManager::instance.get();
  if (!controller || !sound) return false;
  const auto& clips = spoken(controller->letter_put_celebration_sound, controller->letter_put_celebration_sound_arabic);
  // An empty list has no valid index, so it is ruled out before the random draw.
  if (clips.empty()) return false;
  // Handed back to the caller so that it can wait for the very clip that is playing.
  chosen = clips[static_cast<std::size_t>(engine::random().range_int(0, static_cast<int>(clips.size())))];
  sound->play_celebration_sound(chosen);
  return true;
}

engine::Sequence PictureBoard::close_puzzle_3(Clip celebration) {
  for (const Crab& ref : carrier_crabs) {
    CrabExpressions* crab = ref.get();
    if (!crab) co_return;
    crab->in_circle();
  }
  // The crabs circle for as long as the celebration lasts, and then leave.
  co_await engine::wait_clip(celebration.get());

  if (!board_parts::walk_out(carrier_crabs, crab_hold_rect,
                             board_parts::later(*this, &PictureBoard::crab_out_complete)))
    co_return;
  PicturePuzzleScene* controller = puzzle_scene.get();
  if (!controller || !controller->particle_1.get()) co_return;
  controller->particle_1.get()->set_active(true);
  co_await engine::wait_seconds(kParticle1Seconds);

  controller = puzzle_scene.get();
  if (!controller || !controller->particle_1.get()) co_return;
  controller->particle_1.get()->set_active(false);
  // Each place grows while its name is spoken, then shrinks. For a clip of 1 second, growth ends
  // at 0.5, the shrink runs from 1.0 to 1.2, and the next place starts at 1.2. The audio list is
  // matched by index, so it needs an entry for every place; running out ends the close before
  // progress is saved.
  for (std::size_t i = 0; i < picture_place.size(); ++i) {
    engine::Object* place = picture_place[i].get();
    if (!place) co_return;
    engine::tween_scale(*place, kNamedScale, kGrowSeconds);
    if (i >= picture_placed_name_audio.size()) co_return;
    const Clip name = picture_placed_name_audio[i];
    SoundManager* sound = SoundManager::instance.get();
    if (!sound) co_return;
    sound->player_object_name_sound(name);
    co_await engine::wait_clip(name.get());
    place = picture_place[i].get();
    if (!place) co_return;
    engine::tween_scale(*place, 1.0f, kShrinkSeconds);
    co_await engine::wait_seconds(kAfterNameSeconds);
  }
  co_await engine::wait_seconds(kAfterNameSeconds);

  controller = puzzle_scene.get();
  if (!controller) co_return;
  // Cleared before the next-stage button appears, or puzzle 4 would start counting from puzzle 3's
  // total.
  controller->letter_piece_put_count = 0;
  save_progress(3);
  next_animal_caller_1();
  Goodbye::at_puzzle_end();
}

engine::Sequence PictureBoard::close_puzzle_4() {
  // Same naming loop as in puzzle 3, with a sinking object added. The audio is checked before
  // anything moves, so a place without a name is not left enlarged.
  for (std::size_t j = 0; j < piece_place_transform.size(); ++j) {
    engine::Object* place = piece_place_transform[j].get();
    if (!place || !place->parent() || j >= piece_place_audio.size()) co_return;
    // The object that sinks: the first child of the place's group.
    engine::ObjectRef base = place->parent()->child(0);
    engine::tween_scale(*place, kNamedScale, kGrowSeconds);
    engine::Object* b = base.get();
    engine::tween_anchored_position(*b, b->anchored_position() - engine::Vec2{0, kDip}, kGrowSeconds)
        .set_ease(engine::Ease::Linear);
    const Clip name = piece_place_audio[j];
    SoundManager* sound = SoundManager::instance.get();
    if (!sound) co_return;
    sound->player_object_name_sound(name);
    co_await engine::wait_clip(name.get());
    place = piece_place_transform[j].get();
    b = base.get();
    if (!place || !b) co_return;
    // Adds back the distance taken off before the name: with the sink finished, a y of 100 has
    // become 60 and returns to 100.
    engine::tween_anchored_position(*b, b->anchored_position() + engine::Vec2{0, kDip}, kShrinkSeconds)
        .set_ease(engine::Ease::Linear);
    engine::tween_scale(*place, 1.0f, kShrinkSeconds);
    co_await engine::wait_seconds(kAfterNameSeconds);
  }
  co_await engine::wait_seconds(kBeforeNamingPuzzle4);

  SoundManager* sound = SoundManager::instance.get();
  PicturePuzzleScene* controller = puzzle_scene.get();
  if (!sound || !controller) co_return;
  sound->play_great_you_did_sound();
  controller->letter_piece_put_count = 0;
  engine::Object* particle = controller->particle_2.get();
  if (!particle) co_return;
  particle->set_active(true);
  const engine::AudioClip* praise = sound->great_you_did_it().get();
  // The particle stays for half the praise: 1.5 seconds for a 3 second clip. With no clip the wait
  // is zero.
  co_await engine::wait_seconds(praise ? static_cast<float>(praise->length() / 2) : 0.0f);

  controller = puzzle_scene.get();
  if (!controller || !controller->particle_2.get()) co_return;
  controller->particle_2.get()->set_active(false);
  // Saved before the button and the reward appear, so the result is stored by the time the player
  // can move on.
  save_progress(4);
  next_animal_caller();
  Goodbye::at_puzzle_end();
}

void PictureBoard::save_progress(int puzzle) {
  GameState* state = GameState::instance.get();
  engine::Engine* e = engine::Engine::current();
  if (!state || !e) return;
  // The puzzle number is used both to build the key and as the stored value, so each puzzle and
  // letter pair has its own entry.
  e->prefs().set_int(progress_key(puzzle, state->selected_letter), puzzle);
  note_letter_begun(e->prefs(), state->selected_letter);
}

}  // namespace game
