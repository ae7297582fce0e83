#include "game/hints/idle_clock.h"

namespace game {
namespace {

// Frame lengths summed in floats fall a little short of whole seconds.
constexpr float kTolerance = 1e-3f;

}  // namespace

void IdleClock::reset() {
  idle_ = 0;
  said_ = false;
}

IdleClock::Help IdleClock::advance(float seconds, bool touched, bool can_help) {
  if (touched || !can_help || !(seconds >= 0)) {
    reset();
    return Help::None;
  }
  idle_ += seconds;
  // The hint first: a frame long enough to cross both marks shows the hand.
  if (idle_ + kTolerance >= kShowHintAfter) {
    reset();
    return Help::ShowHint;
  }
  if (idle_ + kTolerance >= kSayAgainAfter && !said_) {
    said_ = true;
    return Help::SayAgain;
  }
  return Help::None;
}

}  // namespace game
