/*
 * Carries out the steps a board takes with its crabs, from mixing their places to freeing their
 * pieces, and speaks a stage's opening line. It keeps no state of its own: crabs, holder,
 * colliders and the working list of places come from the caller. The walk is split between
 * animations on the crabs and one tween on their holder, whose completion calls back into the
 * board.
 */
#include "game/puzzle_boards/board_parts.h"

#include <cstddef>

#include "engine/core/object.h"
#include "engine/sequence/tween.h"
#include "game/audio/sound_manager.h"
#include "game/audio/spoken_language.h"
#include "game/characters/crab_expressions.h"
#include "game/state/utilities.h"

namespace game::board_parts {

namespace {

// Parts are looked up along the way, not beforehand. With the second of three crabs missing, the
// first is already animating when this returns false, the holder stays put and done never runs.
bool walk(const std::vector<Crab>& crabs, const engine::ObjectRef& holder, bool in, std::function<void()> done) {
  for (const Crab& ref : crabs) {
    CrabExpressions* crab = ref.get();
    if (!crab) return false;
    if (in)
      crab->walk_in_anim();
    else
      crab->walk_out_anim();
  }
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return false;
  if (in)
    sound->play_crab_in_sound();
  else
    sound->play_crab_out_sound();
  engine::Object* group = holder.get();
  if (!group) return false;
  // The time is fixed, not the speed: leaving from x 0 for 2470 in 2 seconds makes 1235 units a
  // second.
  engine::tween_anchored_position(*group, in ? kInPosition : kOutPosition, kWalkSeconds)
      .set_ease(engine::Ease::Linear)
      .on_complete(std::move(done));
  return true;
}

}  // namespace

std::optional<Clip> say(const Clip& english, const Clip& arabic) {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return std::nullopt;
  const Clip line = spoken(english, arabic);
  sound->play_letter_start_sound(line);
  return line;
}

// Reads all positions before writing any, so the result is a permutation: crabs at x 100, 200 and
// 300 may end at 300, 100 and 200, with no place lost or used twice. It covers all children of the
// holder, whether or not they are in a board's crab list.
void shuffle_places(engine::Object& holder, std::vector<engine::Vec2>& places) {
  places.clear();
  const std::vector<engine::Object*> crabs = holder.children();
  for (engine::Object* crab : crabs) places.push_back(crab->anchored_position());
  Utilities::shuffle(places);
  for (std::size_t i = 0; i < crabs.size(); ++i) crabs[i]->set_anchored_position(places[i]);
}

bool open_holder(const engine::ObjectRef& holder, std::vector<engine::Vec2>& places) {
  places.clear();
  engine::Object* group = holder.get();
  if (!group) return false;
  group->set_active(true);
  shuffle_places(*group, places);
  return true;
}

bool walk_in(const std::vector<Crab>& crabs, const engine::ObjectRef& holder, std::function<void()> done) {
  return walk(crabs, holder, true, std::move(done));
}

bool walk_out(const std::vector<Crab>& crabs, const engine::ObjectRef& holder, std::function<void()> done) {
  return walk(crabs, holder, false, std::move(done));
}

void wake_carriers(const std::vector<Crab>& crabs, const std::vector<Collider>& pieces) {
  for (std::size_t i = 0; i < crabs.size(); ++i) {
    CrabExpressions* crab = crabs[i].get();
    if (!crab) return;
    crab->up_expression_first_time();
    // Checked after the crab has looked up: with three crabs and two colliders the third still
    // looks up, and the two pieces already enabled stay so.
    if (i >= pieces.size()) return;
    engine::BoxCollider* piece = pieces[i].get();
    if (!piece) return;
    piece->set_enabled(true);
  }
}

void carriers_arrived(const std::vector<Crab>& crabs, const std::vector<Collider>& pieces) {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  sound->stop_sound();
  wake_carriers(crabs, pieces);
}

}  // namespace game::board_parts
