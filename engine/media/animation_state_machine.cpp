/*
 * Runs a graph of clip states and poses an object from the current one. Binding copies the inline
 * graph or the shared asset into desc_ and starts playback over; state_ is an index into that
 * copy, or -1 when it has no states. update() passes the frame's time to advance(), which moves
 * the state's clock, follows transitions and only then sets the pose. set_trigger(), advance() and
 * the current-state queries bind first if nothing has, while awake(), reset() and the two content
 * setters always bind anew.
 */
#include "engine/media/animation_state_machine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;  // float frame lengths must not make an exit a frame late
// Zero-length states can chain; a frame takes at most this many hops.
constexpr int kMaxHopsPerFrame = 8;
}  // namespace

void AnimationStateMachine::describe(TypeBuilder<AnimationStateMachine>& t) {
  t.field("machine", &AnimationStateMachine::machine_)
      .field("graph", &AnimationStateMachine::graph_)
      .field("speed", &AnimationStateMachine::speed_)
      .operation("SetTrigger", &AnimationStateMachine::set_trigger)
      .operation("ResetTrigger", &AnimationStateMachine::reset_trigger)
      .operation("SetSpeed", &AnimationStateMachine::set_speed)
      .operation("Reset", &AnimationStateMachine::reset);
}

void AnimationStateMachine::set_graph(StateMachineDesc graph) {
  graph_ = std::move(graph);
  bind();
}

void AnimationStateMachine::set_machine(AssetRef<StateMachineAsset> machine) {
  machine_ = std::move(machine);
  bind();
}

const StateMachineDesc& AnimationStateMachine::description() const {
  ensure_bound();
  return desc_;
}

void AnimationStateMachine::ensure_bound() const {
  if (!bound_) bind();
}

void AnimationStateMachine::bind() const {
  // A copy: the asset store may drop the asset while the machine lives on.
  if (!graph_.empty())
    desc_ = graph_;
  else if (const StateMachineAsset* m = machine_.get())
    desc_ = m->desc;
  else
    desc_ = {};
  bound_ = true;
  // Clamped so that an authored index outside the list still picks a real state: with 3 states, 7
  // becomes 2 and -1 becomes 0.
  state_ = desc_.empty() ? -1 : std::clamp(desc_.initial, 0, static_cast<int>(desc_.states.size()) - 1);
  time_ = 0;
  triggers_.clear();
}

void AnimationStateMachine::set_trigger(const std::string& name) {
  // Binding clears the triggers, so it has to come before one is raised; it also supplies the
  // description the name is checked against.
  ensure_bound();
  if (desc_.uses_trigger(name)) triggers_.insert(name);
}

void AnimationStateMachine::reset_trigger(const std::string& name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool AnimationStateMachine::is_trigger_set(std::string_view name) const {
  return triggers_.find(name) != triggers_.end();
}

void AnimationStateMachine::reset() {
  bind();
  apply_pose();
}

const std::string& AnimationStateMachine::current_state_name() const {
  static const std::string none;
  ensure_bound();
  return state_ < 0 ? none : desc_.states[state_].name;
}

const AnimationClip* AnimationStateMachine::clip_of(int state) const {
  return state < 0 ? nullptr : desc_.states[state].clip.get();
}

double AnimationStateMachine::length_of(int state) const {
  const AnimationClip* clip = clip_of(state);
  return clip ? clip->length : 0.0;
}

double AnimationStateMachine::current_state_length() const {
  ensure_bound();
  return length_of(state_);
}

double AnimationStateMachine::current_state_time() const {
  ensure_bound();
  return time_;
}

// A transition with both a trigger and an exit time needs both. The exit time is a fraction of the
// clip's length: 0.75 of a 2-second clip can fire from 1.5 seconds on. time_ is not wrapped for
// looping clips, so a passed exit point stays passed.
bool AnimationStateMachine::can_fire(const AnimTransition& t) const {
  if (t.from != AnimTransition::kAnyState && t.from != state_) return false;
  if (!t.trigger.empty() && !is_trigger_set(t.trigger)) return false;
  return !t.has_exit_time || time_ + kEpsilon >= t.exit_time * length_of(state_);
}

bool AnimationStateMachine::take_transition() {
  const AnimTransition* chosen = nullptr;
  for (bool any_pass : {true, false}) {
    for (const AnimTransition& t : desc_.transitions) {
      if ((t.from == AnimTransition::kAnyState) != any_pass || !can_fire(t)) continue;
      chosen = &t;
      break;
    }
    if (chosen) break;
  }
  if (!chosen) return false;
  if (!chosen->trigger.empty()) reset_trigger(chosen->trigger);
  // Uses the length of the state being left, so it must be computed before state_ changes. With an
  // exit point at 1.5 seconds and time_ at 1.6 the target starts at 0.1; the max removes the tiny
  // negative that kEpsilon can let through.
  double carry = chosen->has_exit_time ? std::max(0.0, time_ - chosen->exit_time * length_of(state_)) : 0.0;
  state_ = chosen->to;
  time_ = carry;
  return true;
}

void AnimationStateMachine::apply_pose() {
  // A state without a clip sets nothing, so the object keeps the pose it had.
  if (const AnimationClip* clip = clip_of(state_)) clip->apply(object(), clip->local_time(time_));
}

void AnimationStateMachine::advance(float seconds) {
  ensure_bound();
  if (state_ < 0) return;
  const double next = time_ + static_cast<double>(seconds) * speed_ * desc_.states[state_].speed;
  // A speed too big for a float (content can say 1e308) must not make time infinite.
  if (std::isfinite(next)) time_ = std::max(0.0, next);
  // Each hop tests the time carried over by the one before: 0.5 seconds carried into a 0.2-second
  // state that exits at 1 leaves 0.3 for the next.
  for (int hop = 0; hop < kMaxHopsPerFrame && take_transition(); ++hop) {
  }
  apply_pose();
}

void AnimationStateMachine::awake() { bind(); }

void AnimationStateMachine::update() { advance(world().time().delta); }

}  // namespace engine
