#pragma once
// Plays an authored state machine of animation clips on its object: one
// layer, one state at a time, switched at once (no cross-fades).
//
// Each frame the current state runs for game time x the machine's speed x the
// state's speed, then the first transition that can fire does: transitions
// from any state are looked at before the current state's own, each list in
// authored order. A trigger transition starts its target at time 0; an
// exit-time transition hands the time past its exit point on, so chained
// states keep their true lengths. After the transitions the current state's
// clip is set on the object and the parts it names.
//
// Triggers latch: set_trigger() raises a trigger the machine knows (others
// are ignored), and it stays raised until a transition fires on it, which
// consumes it, or until reset_trigger() or reset(). So a trigger raised in a
// state with no use for it fires later, from the first state that has one.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/media/animation_clip.h"
#include "engine/media/state_machine_asset.h"
#include "engine/media/state_machine_desc.h"

namespace engine {

template <class T>
class TypeBuilder;

class AnimationStateMachine : public Component {
 public:
  static void describe(TypeBuilder<AnimationStateMachine>& t);

  // The shape to play: an inline description wins over a shared asset. Both rebind.
  void set_graph(StateMachineDesc graph);
  void set_machine(AssetRef<StateMachineAsset> machine);
  const StateMachineDesc& description() const;

  void set_trigger(const std::string& name);
  void reset_trigger(const std::string& name);
  bool is_trigger_set(std::string_view name) const;

  // Scales how fast every state plays; 1 is as authored.
  void set_speed(float speed) { speed_ = speed; }
  float speed() const { return speed_; }

  // Back to the initial state at time 0 with no trigger raised, posed at once.
  void reset();

  const std::string& current_state_name() const;  // empty when there are no states
  // The current state's clip length in seconds, as authored (speed 1); 0
  // without a clip.
  double current_state_length() const;
  // Clip seconds the current state has played (times speeds, unwrapped).
  double current_state_time() const;

  // Runs the machine by `seconds` of game time (scaled by speed here); the
  // frame loop calls it through update(), only while the machine is enabled.
  void advance(float seconds);

  void awake() override;
  void update() override;

 private:
  void ensure_bound() const;
  void bind() const;
  const AnimationClip* clip_of(int state) const;
  double length_of(int state) const;
  bool take_transition();
  bool can_fire(const AnimTransition& t) const;
  void apply_pose();

  // Content.
  AssetRef<StateMachineAsset> machine_;
  StateMachineDesc graph_;
  float speed_ = 1;

  // Playback. Bound lazily, so a machine asked before its creation callback
  // answers from its initial state.
  mutable StateMachineDesc desc_;
  mutable bool bound_ = false;
  mutable int state_ = -1;
  mutable double time_ = 0;
  mutable std::set<std::string, std::less<>> triggers_;
};

}  // namespace engine
