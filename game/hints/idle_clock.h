#pragma once
// How long the child has been left without help: the stage's instruction
// again after 8 s of nothing, a hint after 15 s, then the clock starts over.
// Any touch, and any moment when no help could be given (a close, a panel,
// a load), set it back to zero.
namespace game {

class IdleClock {
 public:
  static constexpr float kSayAgainAfter = 8.0f;
  static constexpr float kShowHintAfter = 15.0f;

  enum class Help { None, SayAgain, ShowHint };

  // One frame of `seconds`. `touched`: the pointer was pressed or held in it;
  // `can_help`: something is there to help with.
  Help advance(float seconds, bool touched, bool can_help);
  void reset();
  float idle_seconds() const { return idle_; }

 private:
  float idle_ = 0;
  bool said_ = false;
};

}  // namespace game
