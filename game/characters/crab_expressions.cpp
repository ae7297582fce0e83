/*
 * Plays a crab's expressions as timed chains: in_circle leads to up_down and then down_expression,
 * while letter_given leads through up_expression_first_time to up_expression. A step that starts a
 * new expression first cancels scheduled ones that would interrupt it.
 */
#include "game/characters/crab_expressions.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/platform/random.h"

namespace game {

// kUpExpression, kDownExpression and kUpDown serve both as triggers and as the operation names
// passed to invoke, so a change to one must be made here as well.
void CrabExpressions::describe(engine::TypeBuilder<CrabExpressions>& t) {
  t.operation("WalkInAnim", &CrabExpressions::walk_in_anim)
      .operation("WalkOutAnim", &CrabExpressions::walk_out_anim)
      .operation("upExpressionFistTime", &CrabExpressions::up_expression_first_time)
      .operation("upExpression", &CrabExpressions::up_expression)
      .operation("downExpression", &CrabExpressions::down_expression)
      .operation("LatterGiven", &CrabExpressions::letter_given)
      .operation("Incircle", &CrabExpressions::in_circle)
      .operation("updown", &CrabExpressions::up_down);
}

void CrabExpressions::start() { animator_ = object().get_component<engine::AnimationStateMachine>(); }

void CrabExpressions::fire(const char* trigger) {
  // With no state machine the trigger is dropped, yet the calls its callers schedule still run.
  if (auto* anim = animator_.get()) anim->set_trigger(trigger);
}

void CrabExpressions::set_speed(float speed) {
  if (auto* anim = animator_.get()) anim->set_speed(speed);
}

void CrabExpressions::walk_in_anim() {
  cancel_invoke(kUpExpression);
  fire(kWalkIn);
}

void CrabExpressions::walk_out_anim() {
  cancel_invoke(kUpExpression);
  fire(kWalkOut);
}

void CrabExpressions::up_expression_first_time() {
  // Speed first, then delay: a row of crabs drifts out of step this way, and
  // a seeded run draws the same pair for each crab.
  float speed = engine::random().range_float(kSpeedMin, kSpeedMax);
  float delay = engine::random().range_float(kUpDelayMin, kUpDelayMax);
  set_speed(speed);
  invoke(kUpExpression, delay);
}

void CrabExpressions::up_expression() { fire(kUpExpression); }

void CrabExpressions::down_expression() {
  cancel_invoke(kUpExpression);
  fire(kDownExpression);
}

void CrabExpressions::letter_given() {
  set_speed(1);
  cancel_invoke(kDownExpression);
  cancel_invoke(kUpExpression);
  fire(kLetterGiven);
  // The speed of 1 set above lasts only until this call, 0.3 s later, draws a random one.
  invoke("upExpressionFistTime", kFirstUpAfterWrongDrop);
}

void CrabExpressions::in_circle() {
  set_speed(1);
  cancel_invoke(kUpExpression);
  // Left pending, this step would redraw the speed and schedule upExpression in the middle of the
  // new chain.
  cancel_invoke("upExpressionFistTime");
  cancel_invoke(kDownExpression);
  fire(kInCircle);
  // updown comes after 0.5 s and downExpression 0.3 s later, so the chain takes 0.8 s.
  invoke(kUpDown, kUpDownAfterInCircle);
}

void CrabExpressions::up_down() {
  cancel_invoke(kUpExpression);
  fire(kUpDown);
  invoke(kDownExpression, kDownAfterUpDown);
}

}  // namespace game
