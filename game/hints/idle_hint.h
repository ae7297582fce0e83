#pragma once
// Never stuck: on a puzzle stage left alone, the stage's instruction is said
// again in the chosen language after 8 s, and after 15 s a hand glides from
// a piece the child can move to its own place while the crab carrying it
// waves. A touch stops the hand and starts the clock over; during closes,
// panels and loads (no piece can be moved) the clock stays at zero.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/media/audio_clip.h"
#include "game/hints/idle_clock.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class IdleHint : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;
  static void describe(engine::TypeBuilder<IdleHint>& t);

  // Instructions by the piece's stage (entry stage - 1), in each language.
  std::vector<Clip> instructions_en;
  std::vector<Clip> instructions_ar;
  // The hand (an object whose path ends in "Hint"), hidden until needed.
  engine::ObjectRef hand;

  static constexpr float kGlideSeconds = 1.4f;
  // The hand rests on the place this long before it goes.
  static constexpr float kRestSeconds = 0.6f;

  // A piece the child can move now, and its place.
  struct Target {
    engine::ObjectRef piece;
    engine::ObjectRef slot;
    int stage = 0;
  };
  // The first movable piece of the scene that has a place: shown, its
  // collider on, not held, not on its way to its place. Empty when none.
  Target find_target() const;
  bool gliding() const { return gliding_; }
  const IdleClock& clock() const { return clock_; }

  void update() override;

 private:
  bool loading() const;
  void say_again(int stage);
  void start_glide(const Target& target);
  void stop_glide();
  void glide(float seconds);

  IdleClock clock_;
  Target gliding_target_;
  bool gliding_ = false;
  float glide_time_ = 0;
};

}  // namespace game
