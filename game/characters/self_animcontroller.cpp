/*
 * Plays a crab's reactions as timed chains on the state machine that start looks up. LatterGiven
 * leads through upExpressionFistTime to upExpression, and Incircle leads through updown to
 * downExpression. Operations cancel pending steps that would clash with the new expression before
 * they fire their own trigger.
 */
#include "game/characters/self_animcontroller.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/platform/random.h"

namespace game {

void SelfAnimcontroller::describe(engine::TypeBuilder<SelfAnimcontroller>& t) {
  // invoke and cancel_invoke take these names, so renaming one here breaks the chains.
  // "upExpression", "downExpression" and "updown" serve both as operation and as trigger names.
  t.operation("WalkInAnim", &SelfAnimcontroller::WalkInAnim)
      .operation("WalkOutAnim", &SelfAnimcontroller::WalkOutAnim)
      .operation("upExpressionFistTime", &SelfAnimcontroller::upExpressionFistTime)
      .operation("upExpression", &SelfAnimcontroller::upExpression)
      .operation("downExpression", &SelfAnimcontroller::downExpression)
      .operation("LatterGiven", &SelfAnimcontroller::LatterGiven)
      .operation("Incircle", &SelfAnimcontroller::Incircle)
      .operation("updown", &SelfAnimcontroller::updown);
}

void SelfAnimcontroller::start() { Anim = object().get_component<engine::AnimationStateMachine>(); }

void SelfAnimcontroller::fire(const char* trigger) {
  if (auto* anim = Anim.get()) anim->set_trigger(trigger);
}

void SelfAnimcontroller::set_speed(float speed) {
  if (auto* anim = Anim.get()) anim->set_speed(speed);
}

void SelfAnimcontroller::WalkInAnim() {
  cancel_invoke(kUpExpression);
  fire(kWalkIn);
}

void SelfAnimcontroller::WalkOutAnim() {
  cancel_invoke(kUpExpression);
  fire(kWalkOut);
}

void SelfAnimcontroller::upExpressionFistTime() {
  // Speed first, then delay: a row of crabs drifts out of step this way, and
  // a seeded run draws the same pair for each crab.
  float speed = engine::random().range_float(kSpeedMin, kSpeedMax);
  float delay = engine::random().range_float(kUpDelayMin, kUpDelayMax);
  set_speed(speed);
  invoke(kUpExpression, delay);
}

void SelfAnimcontroller::upExpression() { fire(kUpExpression); }

void SelfAnimcontroller::downExpression() {
  cancel_invoke(kUpExpression);
  fire(kDownExpression);
}

void SelfAnimcontroller::LatterGiven() {
  // Undoes the random speed that upExpressionFistTime may have left, between 0.5 and 1.
  set_speed(1);
  cancel_invoke(kDownExpression);
  cancel_invoke(kUpExpression);
  fire(kLatterGiven);
  // The crab looks up 0.5 to 0.8 s after the drop: 0.3 here, then the random 0.2 to 0.5.
  invoke("upExpressionFistTime", kFirstUpAfterWrongDrop);
}

void SelfAnimcontroller::Incircle() {
  set_speed(1);
  // Both steps of the LatterGiven chain are dropped, so neither can interrupt the new one.
  cancel_invoke(kUpExpression);
  cancel_invoke("upExpressionFistTime");
  cancel_invoke(kDownExpression);
  fire(kIncircle);
  invoke(kUpdown, kUpdownAfterIncircle);
}

void SelfAnimcontroller::updown() {
  cancel_invoke(kUpExpression);
  fire(kUpdown);
  invoke(kDownExpression, kDownAfterUpdown);
}

}  // namespace game
