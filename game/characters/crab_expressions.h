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

class CrabExpressions : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<CrabExpressions>& t);

  // Trigger names of the authored state machine.
  static constexpr const char* kWalkIn = "walkIn";
  static constexpr const char* kWalkOut = "walkOut";
  static constexpr const char* kLetterGiven = "LatterGiven";
  static constexpr const char* kInCircle = "Incircle";
  static constexpr const char* kUpDown = "updown";
  static constexpr const char* kUpExpression = "upExpression";
  static constexpr const char* kDownExpression = "downExpression";

  // The tag of a crab's own parts (shadow, pincers, rig) among its
  // children, so a close that clears what the crab carries leaves the crab.
  static constexpr const char* kBodyTag = "CrabBody";

  // Delays of the chained expressions, in seconds.
  static constexpr float kFirstUpAfterWrongDrop = 0.3f;  // letter_given -> up_expression_first_time
  static constexpr float kUpDownAfterInCircle = 0.5f;    // Incircle -> updown
  static constexpr float kDownAfterUpDown = 0.3f;        // updown -> down_expression
  static constexpr float kUpDelayMin = 0.2f;             // up_expression_first_time -> up_expression
  static constexpr float kUpDelayMax = 0.5f;
  static constexpr float kSpeedMin = 0.5f;  // random playback speed per crab
  static constexpr float kSpeedMax = 1.0f;

  void walk_in_anim();
  void walk_out_anim();
  void up_expression_first_time();
  void up_expression();
  void down_expression();
  void letter_given();
  void in_circle();
  void up_down();

  // The state machine found at start; nullptr before that or once it is gone.
  engine::AnimationStateMachine* anim() const { return animator_.get(); }

  void start() override;

 private:
  void fire(const char* trigger);
  void set_speed(float speed);

  engine::Ref<engine::AnimationStateMachine> animator_;
};

}  // namespace game
