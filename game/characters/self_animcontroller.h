#pragma once
// Drives one crab's animation state machine: each operation fires its
// trigger, sets the playback speed where it has to, and chains the next
// expression through scheduled calls of its own operations by name. The
// trigger names are what the authored state machines are built against.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/animation_state_machine.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class SelfAnimcontroller : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<SelfAnimcontroller>& t);

  // Trigger names of the authored state machine.
  static constexpr const char* kWalkIn = "walkIn";
  static constexpr const char* kWalkOut = "walkOut";
  static constexpr const char* kLatterGiven = "LatterGiven";
  static constexpr const char* kIncircle = "Incircle";
  static constexpr const char* kUpdown = "updown";
  static constexpr const char* kUpExpression = "upExpression";
  static constexpr const char* kDownExpression = "downExpression";

  // The tag of a crab's own parts (shadow, pincers, rig) among its
  // children, so a close that clears what the crab carries leaves the crab.
  static constexpr const char* kBodyTag = "CrabBody";

  // Delays of the chained expressions, in seconds.
  static constexpr float kFirstUpAfterWrongDrop = 0.3f;  // LatterGiven -> upExpressionFistTime
  static constexpr float kUpdownAfterIncircle = 0.5f;    // Incircle -> updown
  static constexpr float kDownAfterUpdown = 0.3f;        // updown -> downExpression
  static constexpr float kUpDelayMin = 0.2f;             // upExpressionFistTime -> upExpression
  static constexpr float kUpDelayMax = 0.5f;
  static constexpr float kSpeedMin = 0.5f;               // random playback speed per crab
  static constexpr float kSpeedMax = 1.0f;

  void WalkInAnim();
  void WalkOutAnim();
  void upExpressionFistTime();
  void upExpression();
  void downExpression();
  void LatterGiven();
  void Incircle();
  void updown();

  // The state machine found at start; nullptr before that or once it is gone.
  engine::AnimationStateMachine* anim() const { return Anim.get(); }

  void start() override;

 private:
  void fire(const char* trigger);
  void set_speed(float speed);

  engine::Ref<engine::AnimationStateMachine> Anim;
};

}  // namespace game
