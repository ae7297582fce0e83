/*
 * Helps a child who has left a puzzle alone: outside loads and covers, update looks for a movable
 * piece each frame, feeds the result to the IdleClock and acts on its answer, either repeating the
 * spoken instruction or starting the hand's glide. The glide keeps its own target and time and is
 * advanced before the clock, so it runs on while the clock counts anew. A touch ends the glide and
 * resets the clock in the same frame.
 */
#include "game/hints/idle_hint.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/scene/scene_list.h"
#include "engine/sequence/easing.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/input.h"
#include "game/audio/sound_manager.h"
#include "game/audio/spoken_language.h"
#include "game/characters/crab_expressions.h"
#include "game/grown_ups/gate.h"
#include "game/grown_ups/panel.h"
#include "game/letter_puzzles/letter_piece_drag.h"
#include "game/picture_puzzles/picture_drag.h"
#include "game/screens/loading_panel.h"

namespace game {
namespace {

// A piece the child could pick up now.
bool movable(const engine::Component& drag) {
  const engine::Object& o = drag.object();
  if (o.destroyed() || !o.active_in_hierarchy() || !drag.active_and_enabled()) return false;
  const auto* collider = o.get_component<engine::BoxCollider>();
  // A missing collider counts the same as one switched off: the piece cannot be picked up.
  return collider && collider->active_and_enabled();
}

template <class Drag>
bool first_target(const engine::World& world, IdleHint::Target& out) {
  for (engine::Object* root : world.roots())
    for (Drag* drag : root->get_components_in_children<Drag>()) {
      engine::Object* slot = drag->slot.get();
      // A piece without a place is passed over, since the hand would have nowhere to go.
      if (!slot || slot->destroyed() || !movable(*drag)) continue;
      out = {drag->object().ref(), slot->ref(), drag->stage};
      return true;
    }
  return false;
}

// A grown-ups' gate or a panel over the stage: the child is not playing.
bool covered(const engine::World& world) {
  for (engine::Object* root : world.roots()) {
    for (Gate* gate : root->get_components_in_children<Gate>())
      if (gate->shown()) return true;
    for (Panel* panel : root->get_components_in_children<Panel>())
      if (panel->object().active_in_hierarchy()) return true;
  }
  return false;
}

CrabExpressions* carrier_of(engine::Object& piece) {
  if (auto* d = piece.get_component<LetterPieceDrag>()) return d->crab_expressions.get();
  if (auto* d = piece.get_component<PictureDrag>()) return d->crab_expressions.get();
  return nullptr;
}

}  // namespace

void IdleHint::describe(engine::TypeBuilder<IdleHint>& t) {
  t.field("instructions_en", &IdleHint::instructions_en)
      .field("instructions_ar", &IdleHint::instructions_ar)
      .field("hand", &IdleHint::hand);
}

IdleHint::Target IdleHint::find_target() const {
  Target target;
  // Picture pieces are searched only when no letter piece qualifies, so a movable letter piece
  // wins wherever it stands in the scene.
  if (!first_target<LetterPieceDrag>(world(), target)) first_target<PictureDrag>(world(), target);
  return target;
}

bool IdleHint::loading() const {
  engine::Engine* e = engine::Engine::current();
  // A pending scene counts as loading even before the loading panel is shown, or when there is
  // none.
  if (e && e->scenes().pending()) return true;
  const LoadingPanel* loader = LoadingPanel::instance.get();
  if (!loader) return false;
  const engine::Object* panel = loader->loading_panel.get();
  return loader->is_loading_start || (panel && panel->active_in_hierarchy());
}

void IdleHint::update() {
  engine::Engine* e = engine::Engine::current();
  const float dt = world().time().delta;
  const bool touched = e && (e->input().pointer_pressed_this_frame() || e->input().pointer_held);
  if (touched) stop_glide();
  if (gliding_) glide(dt);
  // An empty target makes `can_help` false below, which resets the clock: after 7 s idle, one
  // covered frame means the full 8 s must pass again.
  const Target target = loading() || covered(world()) ? Target{} : find_target();
  switch (clock_.advance(dt, touched, target.piece.get() != nullptr)) {
    case IdleClock::Help::SayAgain:
      say_again(target.stage);
      break;
    case IdleClock::Help::ShowHint:
      start_glide(target);
      break;
    case IdleClock::Help::None:
      break;
  }
}

void IdleHint::say_again(int stage) {
  const std::vector<Clip>& clips = spoken(instructions_en, instructions_ar);
  // Stage 1 plays entry 0; stage 0, a Target's default, or one past the clips says nothing.
  if (stage < 1 || static_cast<std::size_t>(stage) > clips.size()) return;
  if (SoundManager* s = SoundManager::instance.get())
    s->play_letter_start_sound(clips[static_cast<std::size_t>(stage - 1)]);
}

void IdleHint::start_glide(const Target& target) {
  engine::Object* h = hand.get();
  engine::Object* piece = target.piece.get();
  if (!h || !piece) return;
  gliding_target_ = target;
  gliding_ = true;
  glide_time_ = 0;
  h->set_position(piece->position());
  h->set_active(true);
  if (CrabExpressions* crab = carrier_of(*piece)) crab->up_down();
}

void IdleHint::stop_glide() {
  gliding_ = false;
  gliding_target_ = {};
  if (engine::Object* h = hand.get()) h->set_active(false);
}

void IdleHint::glide(float seconds) {
  engine::Object* h = hand.get();
  engine::Object* piece = gliding_target_.piece.get();
  engine::Object* slot = gliding_target_.slot.get();
  // The piece went away, was hidden or taken on its way: the hand has nothing to show.
  const auto* drag = piece ? static_cast<const engine::Component*>(piece->get_component<LetterPieceDrag>()) : nullptr;
  if (piece && !drag) drag = piece->get_component<PictureDrag>();
  if (!h || !slot || !drag || !movable(*drag)) {
    stop_glide();
    return;
  }
  glide_time_ += seconds;
  const float t = std::clamp(glide_time_ / kGlideSeconds, 0.0f, 1.0f);
  // Both positions are read again each frame, so the hand follows a piece or place that moves. At
  // 0.7 s t is 0.5 and the easing puts the hand halfway; from 1.4 s t stays 1 and the hand rests
  // on the place until 2 s.
  h->set_position(engine::lerp(piece->position(), slot->position(), engine::ease(engine::Ease::InOutQuad, t)));
  if (glide_time_ >= kGlideSeconds + kRestSeconds) stop_glide();
}

}  // namespace game
